-- 變更記錄: one row per delivery line a save changed. Optional: without this table the program
-- keeps no history. To add it to an existing installation: sqlite3 <main database> < history.sqlite.sql
CREATE TABLE MATORDERLOG (
    LogNo      INTEGER PRIMARY KEY AUTOINCREMENT,
    StoreID    VARCHAR(10),
    OrderDate  DATE,
    OrderNo    VARCHAR(20),
    MatName    NVARCHAR(40),
    OldQty     NUMERIC(14,3),
    NewQty     NUMERIC(14,3),
    OldPrice   NUMERIC(12,2),
    NewPrice   NUMERIC(12,2),
    UserID     VARCHAR(20),
    SavedBy    VARCHAR(12),
    UpdDate    DATETIME
);
-- A cell's history is one line's rows: store, day, order number and name, then time.
CREATE INDEX MATORDERLOG_Line ON MATORDERLOG (StoreID, OrderDate, OrderNo, MatName, UpdDate);
