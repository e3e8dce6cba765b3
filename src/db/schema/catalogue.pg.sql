-- Message catalogue: user-facing texts by message id.

CREATE TABLE Msg (
    MsgID      VARCHAR(30) NOT NULL PRIMARY KEY,
    MsgText    VARCHAR(255)
);
