-- Payroll database, SQLite back end. Text compares without regard to letter
-- case (NOCASE); dates are text 'yyyy-MM-dd'; relations are by value.
-- Statements are separated by lines holding only ';'.
CREATE TABLE db_version (F_version integer NOT NULL)
;
INSERT INTO db_version (F_version) VALUES (1)
;
-- employee register
CREATE TABLE t_employee (
  F_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  F_Code TEXT COLLATE NOCASE,
  F_Name TEXT COLLATE NOCASE,
  F_Sex TEXT COLLATE NOCASE,
  F_Dept TEXT COLLATE NOCASE,
  F_Duty TEXT COLLATE NOCASE,
  F_Phone TEXT COLLATE NOCASE,
  F_bank TEXT COLLATE NOCASE,
  F_Mem TEXT COLLATE NOCASE,
  F_Flag INTEGER DEFAULT 0,
  F_ImagePath TEXT COLLATE NOCASE,
  F_birthday TEXT,
  F_begDate TEXT
)
;
-- products and their priced processes
CREATE TABLE wg_WorkingProduct (
  F_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  F_Code TEXT COLLATE NOCASE,
  F_Name TEXT COLLATE NOCASE,
  F_GoodName TEXT COLLATE NOCASE,
  F_gxCode TEXT COLLATE NOCASE,
  F_spec TEXT COLLATE NOCASE,
  F_type TEXT COLLATE NOCASE,
  F_unit TEXT COLLATE NOCASE,
  F_Price REAL,
  F_Mem TEXT COLLATE NOCASE,
  F_UseFlag INTEGER DEFAULT 0
)
;
-- daily piecework
CREATE TABLE wg_ShengChanRec (
  F_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  F_datetime TEXT,
  F_ShengChanCode TEXT COLLATE NOCASE,
  F_EmpCode TEXT COLLATE NOCASE,
  F_EmpName TEXT COLLATE NOCASE,
  F_gxID INTEGER,
  F_price REAL,
  F_amount REAL,
  F_totalprice REAL,
  F_dept TEXT COLLATE NOCASE,
  F_Bank TEXT COLLATE NOCASE,
  F_EditDate TEXT,
  F_Mem TEXT COLLATE NOCASE
)
;
-- wage months
CREATE TABLE wg_Month (
  F_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  F_Year INTEGER,
  F_Month INTEGER,
  F_TableName TEXT COLLATE NOCASE,
  F_cnTitle TEXT COLLATE NOCASE,
  F_createTime TEXT,
  F_creater TEXT COLLATE NOCASE,
  F_begDate TEXT,
  F_endDate TEXT
)
;
-- wage item definitions: the default set 'sys' and one copy per month
CREATE TABLE Sys_wgcols (
  F_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  F_tblName TEXT COLLATE NOCASE,
  F_Code TEXT COLLATE NOCASE,
  F_Name TEXT COLLATE NOCASE,
  F_Flag INTEGER DEFAULT 0,
  F_Expression TEXT COLLATE NOCASE,
  F_Width INTEGER,
  F_ReadOnly INTEGER DEFAULT 0,
  F_Visible INTEGER DEFAULT 0,
  F_Order INTEGER,
  F_Alignment INTEGER,
  F_i INTEGER,
  F_caluOrder INTEGER
)
;
-- wage rows, one per employee and month
CREATE TABLE wg_salaryREC (
  F_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  F_Month TEXT COLLATE NOCASE,
  F_Code TEXT COLLATE NOCASE,
  F_Name TEXT COLLATE NOCASE,
  F_Dept TEXT COLLATE NOCASE,
  F_Bank TEXT COLLATE NOCASE,
  F_gz100 REAL DEFAULT 0,
  F_gz101 REAL DEFAULT 0,
  F_gz102 REAL DEFAULT 0,
  F_gz103 REAL DEFAULT 0,
  F_gz104 REAL DEFAULT 0,
  F_gz105 REAL DEFAULT 0,
  F_gz106 REAL DEFAULT 0,
  F_gz107 REAL DEFAULT 0,
  F_gz108 REAL DEFAULT 0,
  F_gz109 REAL DEFAULT 0,
  F_gz110 REAL DEFAULT 0,
  F_gz111 REAL DEFAULT 0,
  F_gz112 REAL DEFAULT 0,
  F_gz113 REAL DEFAULT 0,
  F_gz114 REAL DEFAULT 0,
  F_gz115 REAL DEFAULT 0,
  F_gz116 REAL DEFAULT 0,
  F_gz117 REAL DEFAULT 0,
  F_gz118 REAL DEFAULT 0,
  F_gz119 REAL DEFAULT 0,
  F_gz200 REAL DEFAULT 0,
  F_gz201 REAL DEFAULT 0,
  F_gz202 REAL DEFAULT 0,
  F_gz203 REAL DEFAULT 0,
  F_gz204 REAL DEFAULT 0,
  F_gz205 REAL DEFAULT 0,
  F_gz206 REAL DEFAULT 0,
  F_gz207 REAL DEFAULT 0,
  F_gz208 REAL DEFAULT 0,
  F_gz209 REAL DEFAULT 0,
  F_gz210 REAL DEFAULT 0,
  F_gz211 REAL DEFAULT 0,
  F_gz212 REAL DEFAULT 0,
  F_gz213 REAL DEFAULT 0,
  F_gz214 REAL DEFAULT 0,
  F_gz215 REAL DEFAULT 0,
  F_gz216 REAL DEFAULT 0,
  F_gz217 REAL DEFAULT 0,
  F_gz218 REAL DEFAULT 0,
  F_gz219 REAL DEFAULT 0,
  F_gz300 REAL DEFAULT 0,
  F_gz301 REAL DEFAULT 0,
  F_gz302 REAL DEFAULT 0,
  F_gz303 REAL DEFAULT 0,
  F_gz304 REAL DEFAULT 0,
  F_gz305 REAL DEFAULT 0,
  F_gz306 REAL DEFAULT 0,
  F_gz307 REAL DEFAULT 0,
  F_gz308 REAL DEFAULT 0,
  F_gz309 REAL DEFAULT 0,
  F_gz310 REAL DEFAULT 0,
  F_gz311 REAL DEFAULT 0,
  F_gz312 REAL DEFAULT 0,
  F_gz313 REAL DEFAULT 0,
  F_gz314 REAL DEFAULT 0,
  F_gz315 REAL DEFAULT 0,
  F_gz316 REAL DEFAULT 0,
  F_gz317 REAL DEFAULT 0,
  F_gz318 REAL DEFAULT 0,
  F_gz319 REAL DEFAULT 0,
  F_gzt00 TEXT COLLATE NOCASE,
  F_gzt01 TEXT COLLATE NOCASE,
  F_gzt02 TEXT COLLATE NOCASE,
  F_gzt03 TEXT COLLATE NOCASE,
  F_gzt04 TEXT COLLATE NOCASE,
  F_gzt05 TEXT COLLATE NOCASE,
  F_gzt06 TEXT COLLATE NOCASE,
  F_gzt07 TEXT COLLATE NOCASE,
  F_gzt08 TEXT COLLATE NOCASE,
  F_gzt09 TEXT COLLATE NOCASE
)
;
-- daily payable and deduction entries
CREATE TABLE wg_EnterOut (
  F_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  F_Code TEXT COLLATE NOCASE,
  F_Name TEXT COLLATE NOCASE,
  F_Itemcode TEXT COLLATE NOCASE,
  F_ItemName TEXT COLLATE NOCASE,
  F_Type TEXT COLLATE NOCASE,
  F_EditDate TEXT,
  F_MakeDate TEXT,
  F_Maker TEXT COLLATE NOCASE,
  F_OperName TEXT COLLATE NOCASE,
  F_OperFlag INTEGER,
  F_Price REAL DEFAULT 0,
  F_Mem TEXT COLLATE NOCASE
)
;
-- operators
CREATE TABLE OperList (
  F_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  F_Name TEXT COLLATE NOCASE,
  F_PassWord TEXT COLLATE NOCASE,
  F_Mem TEXT COLLATE NOCASE,
  F_Flag INTEGER DEFAULT 0,
  F_xtFlag INTEGER DEFAULT 0
)
;
-- permissions granted to operators
CREATE TABLE OperLimit (
  F_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  F_OperName TEXT COLLATE NOCASE,
  F_lmtName TEXT COLLATE NOCASE
)
;
-- the permission catalogue
CREATE TABLE limits (
  F_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  F_name TEXT COLLATE NOCASE,
  F_code TEXT COLLATE NOCASE,
  F_flag INTEGER DEFAULT 0
)
;
-- company information and the backup folder; exactly one row
CREATE TABLE SysInfo (
  F_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  F_Code TEXT COLLATE NOCASE,
  F_Name TEXT COLLATE NOCASE,
  F_Manager TEXT COLLATE NOCASE,
  F_Phone TEXT COLLATE NOCASE,
  F_HandPhone TEXT COLLATE NOCASE,
  F_Homepage TEXT COLLATE NOCASE,
  F_Email TEXT COLLATE NOCASE,
  F_Enroler TEXT COLLATE NOCASE,
  F_Mem TEXT COLLATE NOCASE,
  F_BakPath TEXT COLLATE NOCASE
)
;
-- saved grid layouts
CREATE TABLE cfg_Grid (
  F_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  F_name TEXT COLLATE NOCASE,
  F_FieldName TEXT COLLATE NOCASE,
  F_Caption TEXT COLLATE NOCASE,
  F_Width INTEGER,
  F_Visible INTEGER DEFAULT 0,
  F_ReadOnly INTEGER DEFAULT 0,
  F_DisplayFormat TEXT COLLATE NOCASE,
  F_FooterValue TEXT COLLATE NOCASE,
  F_FooterType INTEGER,
  F_Alignment INTEGER,
  F_Order INTEGER
)
;
-- column mapping for spreadsheet imports
CREATE TABLE cfg_import (
  F_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  F_tablename TEXT COLLATE NOCASE,
  F_iFlag INTEGER,
  S_Field TEXT COLLATE NOCASE,
  F_FieldName TEXT COLLATE NOCASE,
  F_Field TEXT COLLATE NOCASE
)
;
-- operation log
CREATE TABLE T_LogRec (
  F_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  F_EmpName TEXT COLLATE NOCASE,
  F_OperType TEXT COLLATE NOCASE,
  F_OperDate TEXT,
  F_OperTime TEXT
)
;
-- piecework with its process; writes go to wg_ShengChanRec
CREATE VIEW ShengChanRec AS
  SELECT s.F_ID,
         s.F_datetime,
         s.F_ShengChanCode,
         s.F_EmpCode,
         s.F_EmpName,
         s.F_gxID,
         s.F_price,
         s.F_amount,
         s.F_totalprice,
         s.F_dept,
         s.F_Bank,
         s.F_EditDate,
         s.F_Mem,
         p.F_gxCode,
         p.F_Name,
         p.F_GoodName,
         p.F_type,
         p.F_spec,
         p.F_unit
  FROM wg_ShengChanRec s LEFT JOIN wg_WorkingProduct p ON s.F_gxID = p.F_ID
;
CREATE INDEX ix_employee_code ON t_employee (F_Code)
;
CREATE INDEX ix_employee_dept ON t_employee (F_Dept)
;
CREATE UNIQUE INDEX ux_process_good_code ON wg_WorkingProduct (F_GoodName, F_gxCode)
;
CREATE INDEX ix_process_code ON wg_WorkingProduct (F_Code)
;
CREATE INDEX ix_piece_date ON wg_ShengChanRec (F_datetime)
;
CREATE INDEX ix_piece_emp_date ON wg_ShengChanRec (F_EmpCode, F_datetime)
;
CREATE INDEX ix_piece_process ON wg_ShengChanRec (F_gxID)
;
CREATE UNIQUE INDEX ux_month_code ON wg_Month (F_TableName)
;
CREATE INDEX ix_wgcols_set ON Sys_wgcols (F_tblName, F_Code)
;
CREATE INDEX ix_salary_month_code ON wg_salaryREC (F_Month, F_Code)
;
CREATE INDEX ix_salary_code ON wg_salaryREC (F_Code)
;
CREATE INDEX ix_enterout_date ON wg_EnterOut (F_MakeDate)
;
CREATE INDEX ix_enterout_code ON wg_EnterOut (F_Code, F_MakeDate)
;
CREATE INDEX ix_operlist_name ON OperList (F_Name)
;
CREATE INDEX ix_operlimit_oper ON OperLimit (F_OperName)
;
CREATE INDEX ix_limits_name ON limits (F_name)
;
CREATE INDEX ix_grid_key ON cfg_Grid (F_name, F_Order)
;
CREATE INDEX ix_import_table ON cfg_import (F_tablename)
;
