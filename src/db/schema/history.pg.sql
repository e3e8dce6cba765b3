-- 變更記錄: one row per delivery line a save changed. Optional: without this table the program
-- keeps no history. To add it to an existing installation: psql -d <main database> -f history.pg.sql
CREATE TABLE MATORDERLOG (
    LogNo      BIGSERIAL PRIMARY KEY,
    StoreID    VARCHAR(10),
    OrderDate  TIMESTAMP(0),
    OrderNo    VARCHAR(20),
    MatName    VARCHAR(40),
    OldQty     NUMERIC(14,3),
    NewQty     NUMERIC(14,3),
    OldPrice   NUMERIC(12,2),
    NewPrice   NUMERIC(12,2),
    UserID     VARCHAR(20),
    SavedBy    VARCHAR(12),
    UpdDate    TIMESTAMP(0)
);
-- A cell's history is one line's rows: store, day, order number and name, then time.
CREATE INDEX MATORDERLOG_Line ON MATORDERLOG (StoreID, OrderDate, OrderNo, MatName, UpdDate);
