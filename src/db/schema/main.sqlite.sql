-- Main database of the delivery program, SQLite form. Dates are kept as text "YYYY/MM/DD"
-- (date and time "YYYY/MM/DD hh:mm:ss"); the declared types tell the client which columns are dates.

CREATE TABLE Store (
    StoreID    VARCHAR(10) NOT NULL PRIMARY KEY,
    CompNo     VARCHAR(10),
    StoreName  NVARCHAR(40),
    ZoneNo     VARCHAR(10),
    ListNo     INTEGER,
    Tel        VARCHAR(20),
    Address    NVARCHAR(80)
);

CREATE TABLE MatList (
    MatNo      VARCHAR(20) NOT NULL PRIMARY KEY,
    MatName    NVARCHAR(40) NOT NULL,
    MatType    VARCHAR(10),
    MatUnit    NVARCHAR(10),
    MatPrice   NUMERIC(12,2),
    Remark     NVARCHAR(40)
);
CREATE INDEX MatList_MatName ON MatList (MatName);
CREATE INDEX MatList_MatType ON MatList (MatType, MatNo);

CREATE TABLE shift (
    shiftid    VARCHAR(5) NOT NULL PRIMARY KEY,
    shiftname  NVARCHAR(20)
);

CREATE TABLE matrpt (
    storeid    VARCHAR(10) NOT NULL,
    matname    NVARCHAR(40) NOT NULL,
    SCDate     DATE NOT NULL,
    SCQty      NUMERIC(14,3),
    MatNo      VARCHAR(20)
);
CREATE INDEX matrpt_store_mat_date ON matrpt (storeid, matname, SCDate);

CREATE TABLE MATORDER (
    RNo        INTEGER PRIMARY KEY AUTOINCREMENT,
    StoreID    VARCHAR(10),
    OrderDate  DATE,
    OrderNo    VARCHAR(20),
    MatNo      VARCHAR(20),
    MatName    NVARCHAR(40),
    Qty        NUMERIC(14,3),
    MatPrice   NUMERIC(12,2),
    Remark     NVARCHAR(60),
    FileDate   DATETIME,
    UpdDate    DATETIME
);
-- Every query of the program names the day: the whole day's rows (summaries, delivery file) come
-- by the date, one store's rows (worksheet, save, notes) by store, day, order number and name.
-- No index on OrderNo or MatName alone: 'DPX' and a material's name match rows of every day, and
-- a planner without statistics would take such an index over the date's.
CREATE INDEX MATORDER_OrderDate ON MATORDER (OrderDate);
CREATE INDEX MATORDER_StoreID ON MATORDER (StoreID, OrderDate, OrderNo, MatName);

CREATE TABLE xxPARAM (
    ParamID    VARCHAR(40) NOT NULL PRIMARY KEY,
    ParamValue NVARCHAR(255),
    UpdDate    DATETIME,
    FileDate   DATETIME
);
