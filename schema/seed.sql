-- Seed rows both back ends share. The default wage item set and the admin
-- operator (whose password hash is made at set-up) are written by code.
INSERT INTO limits (F_name, F_code, F_flag) VALUES ('公司信息', '101', 1)
;
INSERT INTO limits (F_name, F_code, F_flag) VALUES ('更改密码', '102', 1)
;
INSERT INTO limits (F_name, F_code, F_flag) VALUES ('权限管理', '103', 1)
;
INSERT INTO limits (F_name, F_code, F_flag) VALUES ('人事档案管理', '201', 1)
;
INSERT INTO limits (F_name, F_code, F_flag) VALUES ('产品工序定义', '202', 1)
;
INSERT INTO limits (F_name, F_code, F_flag) VALUES ('工资项目设定', '203', 1)
;
INSERT INTO limits (F_name, F_code, F_flag) VALUES ('日常生产计件', '301', 1)
;
INSERT INTO limits (F_name, F_code, F_flag) VALUES ('员工工资核算', '302', 1)
;
INSERT INTO limits (F_name, F_code, F_flag) VALUES ('工资零币发放', '303', 1)
;
INSERT INTO limits (F_name, F_code, F_flag) VALUES ('日常代扣项目', '304', 1)
;
INSERT INTO limits (F_name, F_code, F_flag) VALUES ('日常应发项目', '305', 1)
;
INSERT INTO limits (F_name, F_code, F_flag) VALUES ('连接网络数据', '401', 1)
;
INSERT INTO limits (F_name, F_code, F_flag) VALUES ('数据备份恢复', '402', 1)
;
INSERT INTO limits (F_name, F_code, F_flag) VALUES ('系统数据清理', '403', 1)
;
INSERT INTO limits (F_name, F_code, F_flag) VALUES ('员工资料导入(Excel)', '404', 1)
;
INSERT INTO limits (F_name, F_code, F_flag) VALUES ('员工资料导出(Excel)', '405', 1)
;
INSERT INTO limits (F_name, F_code, F_flag) VALUES ('生产计件明细统计', '501', 1)
;
INSERT INTO limits (F_name, F_code, F_flag) VALUES ('生产计件汇总统计', '502', 1)
;
INSERT INTO limits (F_name, F_code, F_flag) VALUES ('工资核算明细统计', '503', 1)
;
INSERT INTO limits (F_name, F_code, F_flag) VALUES ('工资核算汇总统计', '504', 1)
;
INSERT INTO limits (F_name, F_code, F_flag) VALUES ('员工工资汇总统计', '505', 1)
;
INSERT INTO limits (F_name, F_code, F_flag) VALUES ('部门工资汇总统计', '506', 1)
;
INSERT INTO limits (F_name, F_code, F_flag) VALUES ('员工工资年报统计', '507', 1)
;
INSERT INTO limits (F_name, F_code, F_flag) VALUES ('部门工资年报统计', '508', 1)
;
INSERT INTO limits (F_name, F_code, F_flag) VALUES ('员工工资台帐汇总', '509', 1)
;
INSERT INTO limits (F_name, F_code, F_flag) VALUES ('部门工资台帐汇总', '510', 1)
;
INSERT INTO SysInfo (F_Code, F_Name, F_Manager, F_Phone, F_HandPhone, F_Homepage, F_Email, F_Enroler, F_Mem, F_BakPath)
  VALUES ('', '', '', '', '', '', '', '', '', '')
;
INSERT INTO cfg_import (F_tablename, F_iFlag, S_Field, F_FieldName, F_Field) VALUES ('t_employee', 1, 'F_Code', '编号', '编号')
;
INSERT INTO cfg_import (F_tablename, F_iFlag, S_Field, F_FieldName, F_Field) VALUES ('t_employee', 1, 'F_Name', '姓名', '姓名')
;
INSERT INTO cfg_import (F_tablename, F_iFlag, S_Field, F_FieldName, F_Field) VALUES ('t_employee', 1, 'F_Sex', '性别', '性别')
;
INSERT INTO cfg_import (F_tablename, F_iFlag, S_Field, F_FieldName, F_Field) VALUES ('t_employee', 1, 'F_Dept', '部门', '部门')
;
INSERT INTO cfg_import (F_tablename, F_iFlag, S_Field, F_FieldName, F_Field) VALUES ('t_employee', 1, 'F_Duty', '职务', '职务')
;
INSERT INTO cfg_import (F_tablename, F_iFlag, S_Field, F_FieldName, F_Field) VALUES ('t_employee', 1, 'F_Phone', '联系电话', '联系电话')
;
INSERT INTO cfg_import (F_tablename, F_iFlag, S_Field, F_FieldName, F_Field) VALUES ('t_employee', 1, 'F_bank', '银行帐号', '银行帐号')
;
INSERT INTO cfg_import (F_tablename, F_iFlag, S_Field, F_FieldName, F_Field) VALUES ('t_employee', 1, 'F_birthday', '出生日期', '出生日期')
;
INSERT INTO cfg_import (F_tablename, F_iFlag, S_Field, F_FieldName, F_Field) VALUES ('t_employee', 1, 'F_begDate', '入厂日期', '入厂日期')
;
INSERT INTO cfg_import (F_tablename, F_iFlag, S_Field, F_FieldName, F_Field) VALUES ('t_employee', 1, 'F_Mem', '备注', '备注')
;
