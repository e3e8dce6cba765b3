-- Main database of the delivery program, PostgreSQL form.

CREATE TABLE Store (
    StoreID    VARCHAR(10) NOT NULL PRIMARY KEY,
    CompNo     VARCHAR(10),
    StoreName  VARCHAR(40),
    ZoneNo     VARCHAR(10),
    ListNo     INTEGER,
    Tel        VARCHAR(20),
    Address    VARCHAR(80)
);

CREATE TABLE MatList (
    MatNo      VARCHAR(20) NOT NULL PRIMARY KEY,
    MatName    VARCHAR(40) NOT NULL,
    MatType    VARCHAR(10),
    MatUnit    VARCHAR(10),
    MatPrice   NUMERIC(12,2),
    Remark     VARCHAR(40)
);
CREATE INDEX MatList_MatName ON MatList (MatName);
CREATE INDEX MatList_MatType ON MatList (MatType, MatNo);

CREATE TABLE shift (
    shiftid    VARCHAR(5) NOT NULL PRIMARY KEY,
    shiftname  VARCHAR(20)
);

CREATE TABLE matrpt (
    storeid    VARCHAR(10) NOT NULL,
    matname    VARCHAR(40) NOT NULL,
    SCDate     TIMESTAMP(0) NOT NULL,
    SCQty      NUMERIC(14,3),
    MatNo      VARCHAR(20)
);
CREATE INDEX matrpt_store_mat_date ON matrpt (storeid, matname, SCDate);

CREATE TABLE MATORDER (
    RNo        SERIAL PRIMARY KEY,
    StoreID    VARCHAR(10),
    OrderDate  TIMESTAMP(0),
    OrderNo    VARCHAR(20),
    MatNo      VARCHAR(20),
    MatName    VARCHAR(40),
    Qty        NUMERIC(14,3),
    MatPrice   NUMERIC(12,2),
    Remark     VARCHAR(60),
    FileDate   TIMESTAMP(0),
    UpdDate    TIMESTAMP(0)
) WITH (fillfactor = 50);
-- Half of each page is left free: saving a day again rewrites every line of it in one
-- transaction, and with room on the same page each new row version stays there without new
-- index entries (a HOT update), several times faster than moving every row to another page.
-- Every query of the program names the day: the whole day's rows (summaries, delivery file) come
-- by the date, one store's rows (worksheet, save, notes) by store, day, order number and name.
-- No index on OrderNo or MatName alone: 'DPX' and a material's name match rows of every day, and
-- a planner without statistics would take such an index over the date's.
CREATE INDEX MATORDER_OrderDate ON MATORDER (OrderDate);
CREATE INDEX MATORDER_StoreID ON MATORDER (StoreID, OrderDate, OrderNo, MatName);

CREATE TABLE xxPARAM (
    ParamID    VARCHAR(40) NOT NULL PRIMARY KEY,
    ParamValue VARCHAR(255),
    UpdDate    TIMESTAMP(0),
    FileDate   TIMESTAMP(0)
);
