-- Tables of the embedded database. Text columns compare as SQL Server's default
-- collation does (TSQL: case-insensitive for Latin letters, trailing blanks ignored).
-- Dates are ISO text: YYYY-MM-DD, with " HH:MM:SS" where a time is kept.

-- Host organization and employees (kept by the suite's other programs).
CREATE TABLE 员工档案 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    工号 TEXT COLLATE TSQL NOT NULL UNIQUE,
    姓名 TEXT COLLATE TSQL,
    帐号密码 TEXT COLLATE TSQL,
    离职日期 TEXT
);

CREATE TABLE 岗位员工new (
    员工代号 TEXT COLLATE TSQL NOT NULL,
    岗位代号 TEXT COLLATE TSQL NOT NULL,
    主要岗位 INTEGER NOT NULL DEFAULT 0,
    入岗日期 TEXT,
    离岗日期 TEXT
);
CREATE INDEX ix_岗位员工new_员工代号 ON 岗位员工new (员工代号);

CREATE TABLE 职能部门类别 (
    部门类别代号 TEXT COLLATE TSQL NOT NULL PRIMARY KEY,
    部门类别名称 TEXT COLLATE TSQL,
    终止日期 TEXT
);

CREATE TABLE 职能部门new (
    职能部门ID INTEGER PRIMARY KEY AUTOINCREMENT,
    职能部门编号 TEXT COLLATE TSQL NOT NULL UNIQUE,
    职能部门名称 TEXT COLLATE TSQL,
    职能部门类别代号 TEXT COLLATE TSQL,
    序号 INTEGER,
    显示协调位置 INTEGER,
    终止日期 TEXT
);

CREATE TABLE 上级部门new (
    职能部门编号 TEXT COLLATE TSQL NOT NULL,
    上级部门编号 TEXT COLLATE TSQL,
    起始日期 TEXT NOT NULL
);
CREATE INDEX ix_上级部门new_职能部门编号 ON 上级部门new (职能部门编号);

CREATE TABLE 岗位类别 (
    岗位类别编号 TEXT COLLATE TSQL NOT NULL PRIMARY KEY,
    岗位类别名称 TEXT COLLATE TSQL
);

CREATE TABLE 岗位信息new (
    岗位代号 TEXT COLLATE TSQL NOT NULL PRIMARY KEY,
    岗位名称 TEXT COLLATE TSQL,
    职能部门代号 TEXT COLLATE TSQL,
    岗位类别代号 TEXT COLLATE TSQL,
    工号 TEXT COLLATE TSQL,
    主要职责 TEXT COLLATE TSQL,
    起始日期 TEXT,
    终止日期 TEXT,
    备注 TEXT COLLATE TSQL,
    非本部门制单 INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ix_岗位信息new_职能部门代号 ON 岗位信息new (职能部门代号);

-- Permission groups and menu privileges (shared with the suite's other programs).
CREATE TABLE "Group" (
    UniqueID INTEGER PRIMARY KEY AUTOINCREMENT,
    GroupID TEXT COLLATE TSQL NOT NULL,
    GroupName TEXT COLLATE TSQL NOT NULL,
    Memo TEXT COLLATE TSQL,
    FileLevel INTEGER,
    CzyDH TEXT COLLATE TSQL,
    updatedate TEXT
);

CREATE TABLE ApplicationModule (
    UniqueID INTEGER PRIMARY KEY AUTOINCREMENT,
    ApplicationModuleID TEXT COLLATE TSQL,
    Name TEXT COLLATE TSQL,
    Memo TEXT COLLATE TSQL,
    SuperiorModuleID TEXT COLLATE TSQL
);

CREATE TABLE GroupPrivilege (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    GroupID TEXT COLLATE TSQL NOT NULL,
    FormName TEXT COLLATE TSQL,
    Memo TEXT COLLATE TSQL,
    Popedom INTEGER,
    czydh TEXT COLLATE TSQL,
    updatedate TEXT
);
CREATE INDEX ix_GroupPrivilege_GroupID ON GroupPrivilege (GroupID);

CREATE TABLE 岗位权限设置 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    组代号 TEXT COLLATE TSQL NOT NULL,
    岗位代号 TEXT COLLATE TSQL NOT NULL,
    授权 INTEGER NOT NULL DEFAULT 1
);
CREATE INDEX ix_岗位权限设置_岗位代号 ON 岗位权限设置 (岗位代号);

-- Chart of accounts: a tree by parent code. Codes are unique by the editor's check alone.
CREATE TABLE 财务科目 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    科目代号 TEXT COLLATE TSQL NOT NULL,
    科目名称 TEXT COLLATE TSQL,
    上级科目代号 TEXT COLLATE TSQL,
    预算 INTEGER,
    非预算 INTEGER,
    其他 INTEGER,
    支出项 INTEGER,
    费用类别 TEXT COLLATE TSQL,
    备注 TEXT COLLATE TSQL,
    CzyDH TEXT COLLATE TSQL,
    updatedate TEXT,
    终止日期 TEXT
);
CREATE INDEX ix_财务科目_科目代号 ON 财务科目 (科目代号);

-- Expense categories, referred to by name; 终止 = 1 when stopped.
CREATE TABLE 科目类别 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    类别 TEXT COLLATE TSQL,
    终止 INTEGER DEFAULT 0,
    税额科目 TEXT COLLATE TSQL
);


-- Special review permissions: the posts that hold each review type.
CREATE TABLE 专项审核权限表 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    类型 TEXT COLLATE TSQL,
    部门代号 TEXT COLLATE TSQL,
    岗位代号 TEXT COLLATE TSQL
);
CREATE INDEX ix_专项审核权限表_类型 ON 专项审核权限表 (类型);

-- The departments a post marked 非本部门制单 may prepare expense claims for.
CREATE TABLE 报销部门设置 (
    岗位编号 TEXT COLLATE TSQL NOT NULL,
    部门编号 TEXT COLLATE TSQL NOT NULL
);
CREATE INDEX ix_报销部门设置_岗位编号 ON 报销部门设置 (岗位编号);

-- The employee archive's side tables (kept by the suite's other programs).
CREATE TABLE 工作经历new (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    工号 TEXT COLLATE TSQL,
    工作时间 TEXT COLLATE TSQL,
    职位描述 TEXT COLLATE TSQL,
    公司名称 TEXT COLLATE TSQL,
    离职原因 TEXT COLLATE TSQL,
    证明人 TEXT COLLATE TSQL,
    Updatedate TEXT
);
CREATE INDEX ix_工作经历new_工号 ON 工作经历new (工号);

CREATE TABLE 教育经历new (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    工号 TEXT COLLATE TSQL,
    学习时间 TEXT COLLATE TSQL,
    毕业学校 TEXT COLLATE TSQL,
    专业 TEXT COLLATE TSQL,
    学历 TEXT COLLATE TSQL,
    Updatedate TEXT
);
CREATE INDEX ix_教育经历new_工号 ON 教育经历new (工号);

CREATE TABLE 社会关系new (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    工号 TEXT COLLATE TSQL,
    姓名 TEXT COLLATE TSQL,
    关系 TEXT COLLATE TSQL,
    职业 TEXT COLLATE TSQL,
    工作单位 TEXT COLLATE TSQL,
    家庭地址 TEXT COLLATE TSQL,
    联系电话 TEXT COLLATE TSQL,
    Updatedate TEXT
);
CREATE INDEX ix_社会关系new_工号 ON 社会关系new (工号);

CREATE TABLE 编辑列表信息 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    NewAdd_Text TEXT COLLATE TSQL,
    Index_Text TEXT COLLATE TSQL
);

CREATE TABLE 员工照片 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    工号 TEXT COLLATE TSQL,
    照片 BLOB
);
CREATE INDEX ix_员工照片_工号 ON 员工照片 (工号);

-- Seal register. The picture comes last so that reading the other columns never walks
-- through its bytes.
CREATE TABLE XZ印章设置 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    编号 TEXT COLLATE TSQL,
    名称 TEXT COLLATE TSQL NOT NULL,
    高度 REAL,
    宽度 REAL,
    部门 TEXT COLLATE TSQL,
    岗位 TEXT COLLATE TSQL,
    作废日期 TEXT,
    作废原因 TEXT COLLATE TSQL,
    已销毁 INTEGER,
    销毁日期 TEXT,
    销毁人 TEXT COLLATE TSQL,
    文件 BLOB
);
CREATE INDEX ix_XZ印章设置_名称 ON XZ印章设置 (名称);
CREATE INDEX ix_XZ印章设置_编号 ON XZ印章设置 (编号);

-- Expense-claim approval paths: one row per department category, claim category and amount
-- band, with its numbered steps.
CREATE TABLE 报销审批路径设置 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    审批路径代号 TEXT COLLATE TSQL,
    审批路径名称 TEXT COLLATE TSQL,
    报销部门类别代号 TEXT COLLATE TSQL,
    报销类别 TEXT COLLATE TSQL,
    金额下限 NUMERIC,
    金额上限 NUMERIC,
    起始日期 TEXT,
    终止日期 TEXT,
    本部门主管审批 INTEGER,
    本部门审批岗位 TEXT COLLATE TSQL,
    层次 TEXT COLLATE TSQL,
    备注 TEXT COLLATE TSQL,
    CzyDH TEXT COLLATE TSQL,
    updatedate TEXT
);
CREATE INDEX ix_报销审批路径设置_审批路径代号 ON 报销审批路径设置 (审批路径代号);

CREATE TABLE 报销审批路径 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    报销审批ID INTEGER,
    审批环节序号 INTEGER,
    层次 TEXT COLLATE TSQL,
    部门代号 TEXT COLLATE TSQL,
    岗位代号 TEXT COLLATE TSQL,
    起始日期 TEXT,
    终止日期 TEXT,
    备注 TEXT COLLATE TSQL,
    CzyDH TEXT COLLATE TSQL,
    updatedate TEXT
);
CREATE INDEX ix_报销审批路径_报销审批ID ON 报销审批路径 (报销审批ID);


-- Default routes of documents (frmXZ文件默认流转路径设置): the document names with their two
-- route flags, and the steps of each document's route, numbered 1..n (multi-level) or all 0
-- (single-level).
CREATE TABLE XZ文件名称 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    文件编号 TEXT COLLATE TSQL,
    文件名称 TEXT COLLATE TSQL,
    文件类型 TEXT COLLATE TSQL,
    流程类型 TEXT COLLATE TSQL,
    修改路径 INTEGER,
    部门主管审批 INTEGER
);
CREATE INDEX ix_XZ文件名称_文件编号 ON XZ文件名称 (文件编号);

CREATE TABLE XZ文件默认流转路径设置 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    文件编号 TEXT COLLATE TSQL,
    部门编号 TEXT COLLATE TSQL,
    岗位编号 TEXT COLLATE TSQL,
    环节序号 INTEGER,
    单级流转 INTEGER,
    需要回复 INTEGER
);
CREATE INDEX ix_XZ文件默认流转路径设置_文件编号 ON XZ文件默认流转路径设置 (文件编号);
