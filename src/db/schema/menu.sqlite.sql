-- Menu database of the suite, as far as the programs' rights check reads it.

CREATE TABLE ID_User (
    UserID     VARCHAR(20) NOT NULL PRIMARY KEY,
    UserName   NVARCHAR(40),
    UserPWD    VARCHAR(40),
    GrpID      VARCHAR(10)
);

CREATE TABLE ID_Right (
    GrpID      VARCHAR(10) NOT NULL,
    APID       VARCHAR(10) NOT NULL,
    ProgID     VARCHAR(20) NOT NULL,
    RFlag      CHAR(1),
    AFlag      CHAR(1),
    QFlag      CHAR(1),
    UFlag      CHAR(1),
    DFlag      CHAR(1),
    PFlag      CHAR(1),
    PRIMARY KEY (GrpID, APID, ProgID)
);
