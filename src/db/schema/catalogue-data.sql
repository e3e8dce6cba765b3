-- The texts of the message ids the delivery program uses (the same on every database).
INSERT INTO Msg (MsgID, MsgText) VALUES ('ProgStopRun', '程式停止執行!');
INSERT INTO Msg (MsgID, MsgText) VALUES ('ErrorNoUserRec', '找不到使用者資料, 請洽系統管理人員!');
INSERT INTO Msg (MsgID, MsgText) VALUES ('ErrorNoRightRec', '使用者群組沒有本程式的權限資料!');
INSERT INTO Msg (MsgID, MsgText) VALUES ('ErrorNoRunRight', '使用者群組沒有執行本程式的權限!');
INSERT INTO Msg (MsgID, MsgText) VALUES ('Connect_IDMENU_Fail', '無法連線到主選單資料庫, 請由主選單啟動本程式!');
