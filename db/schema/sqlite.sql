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
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    部门类别代号 TEXT COLLATE TSQL NOT NULL UNIQUE,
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

-- Budget planning: systems, their subjects, subject formulas, plan approval steps,
-- adjustment approval paths with their steps, and adjustment categories. Identities are never
-- reused, so rows a delete leaves behind cannot attach themselves to a later row.
CREATE TABLE 预算体系索引 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    体系编号 TEXT COLLATE TSQL,
    体系名称 TEXT COLLATE TSQL,
    预算计划字 TEXT COLLATE TSQL,
    部门类别代号 TEXT COLLATE TSQL,
    预算类型 TEXT COLLATE TSQL,
    预算控制 TEXT COLLATE TSQL,
    备注 TEXT COLLATE TSQL,
    起始日期 TEXT,
    终止日期 TEXT,
    利润计算公式 TEXT COLLATE TSQL,
    利润计算对应科目 TEXT COLLATE TSQL,
    平行审批 INTEGER NOT NULL DEFAULT 0,
    updatedate TEXT,
    CzyDH TEXT COLLATE TSQL
);
CREATE INDEX ix_预算体系索引_体系编号 ON 预算体系索引 (体系编号);

CREATE TABLE 预算体系明细表 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    体系ID INTEGER,
    序 INTEGER,
    明细科目代号 TEXT COLLATE TSQL,
    科目名称 TEXT COLLATE TSQL,
    是否有公式 INTEGER NOT NULL DEFAULT 0,
    数据来源 TEXT COLLATE TSQL,
    对应数据代号 TEXT COLLATE TSQL,
    对应数据名称 TEXT COLLATE TSQL,
    月度预算输入方式 TEXT COLLATE TSQL,
    备注 TEXT COLLATE TSQL,
    起始日期 TEXT,
    终止日期 TEXT,
    updatedate TEXT,
    CzyDH TEXT COLLATE TSQL
);
CREATE INDEX ix_预算体系明细表_体系ID ON 预算体系明细表 (体系ID);

CREATE TABLE 公式表 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    体系明细ID INTEGER,
    公式 TEXT COLLATE TSQL,
    起始日期 TEXT,
    updatedate TEXT,
    CzyDH TEXT COLLATE TSQL
);
CREATE INDEX ix_公式表_体系明细ID ON 公式表 (体系明细ID);

CREATE TABLE 预算审核路径设置 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    体系ID INTEGER,
    环节序号 INTEGER,
    部门编号 TEXT COLLATE TSQL,
    岗位编号 TEXT COLLATE TSQL,
    起始日期 TEXT,
    终止日期 TEXT,
    备注 TEXT COLLATE TSQL,
    czydh TEXT COLLATE TSQL,
    updatedate TEXT
);
CREATE INDEX ix_预算审核路径设置_体系ID ON 预算审核路径设置 (体系ID);

CREATE TABLE 预算调整审批路径设置 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    审批路径编号 TEXT COLLATE TSQL,
    审批路径名称 TEXT COLLATE TSQL,
    上限 NUMERIC,
    下限 NUMERIC,
    说明 TEXT COLLATE TSQL,
    设置日期 TEXT,
    终止日期 TEXT,
    体系编号 TEXT COLLATE TSQL,
    科目类别 TEXT COLLATE TSQL
);
CREATE INDEX ix_预算调整审批路径设置_体系编号 ON 预算调整审批路径设置 (体系编号);
CREATE INDEX ix_预算调整审批路径设置_审批路径编号 ON 预算调整审批路径设置 (审批路径编号);

CREATE TABLE 预算调整审批路径 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    审批路径编号 TEXT COLLATE TSQL,
    审批序号 INTEGER,
    部门编号 TEXT COLLATE TSQL,
    岗位编号 TEXT COLLATE TSQL
);
CREATE INDEX ix_预算调整审批路径_审批路径编号 ON 预算调整审批路径 (审批路径编号);

CREATE TABLE 预算调整科目类别 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    科目类别 TEXT COLLATE TSQL,
    说明 TEXT COLLATE TSQL
);

-- The data items other modules of the suite provide for budget subjects (host table).
CREATE TABLE 数据提供 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    提供数据编号 TEXT COLLATE TSQL,
    提供数据名称 TEXT COLLATE TSQL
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

-- Bonus approval flows (frm奖金类审批流程设置): one row per flow, numbered "JL-" and six
-- digits from 流水号, with its submitting departments ("|code name" each, NULL for none), and
-- the numbered steps of each flow.
CREATE TABLE 奖金类审批流程设置 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    编号 TEXT COLLATE TSQL UNIQUE,
    提交部门 TEXT COLLATE TSQL,
    流水号 INTEGER
);

CREATE TABLE 奖金类审批流程详细 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    编号 TEXT COLLATE TSQL,
    序 INTEGER,
    部门 TEXT COLLATE TSQL,
    岗位 TEXT COLLATE TSQL
);
CREATE INDEX ix_奖金类审批流程详细_编号 ON 奖金类审批流程详细 (编号);

-- Sign-off report flows (签报流程设置): a header per flow, keyed by its code, and the ordered
-- nodes of each flow.
CREATE TABLE 签报流程 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    流程代号 TEXT COLLATE TSQL,
    流程名称 TEXT COLLATE TSQL,
    签报类别 TEXT COLLATE TSQL,
    部门类别 TEXT COLLATE TSQL,
    设置日期 TEXT,
    终止日期 TEXT
);
CREATE INDEX ix_签报流程_流程代号 ON 签报流程 (流程代号);

CREATE TABLE 签报流程设置 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    流程代号 TEXT COLLATE TSQL,
    部门编号 TEXT COLLATE TSQL,
    岗位编号 TEXT COLLATE TSQL,
    顺序 INTEGER,
    备注 TEXT COLLATE TSQL,
    签报类型名称 TEXT COLLATE TSQL
);
CREATE INDEX ix_签报流程设置_流程代号 ON 签报流程设置 (流程代号);

-- Urgency levels of administrative documents (文件紧急程度及处理时限设置): a time limit in
-- hours, 0 for none, and the posts it does not bind (names and codes joined by "|"); and the
-- older two-level form of the limits (紧急程度时间段设置), one row per level name.
CREATE TABLE XZ紧急程度 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    序 INTEGER,
    紧急程度 TEXT COLLATE TSQL,
    时限 NUMERIC,
    岗位 TEXT COLLATE TSQL,
    岗位编号 TEXT COLLATE TSQL
);
CREATE INDEX ix_XZ紧急程度_序 ON XZ紧急程度 (序);

CREATE TABLE 紧急程度时间段设置 (
    名称 TEXT COLLATE TSQL,
    时间长度 INTEGER,
    岗位 TEXT COLLATE TSQL
);

-- A document's seal, its using departments and auxiliary options, and the using departments
-- of a contract type (frm用印设置, frm文件类型的使用部门, frm合同类型使用部门,
-- frmXZ文件辅助选项设置).
CREATE TABLE 文件使用部门设置 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    文件编号 TEXT COLLATE TSQL,
    部门 TEXT COLLATE TSQL
);
CREATE INDEX ix_文件使用部门设置_文件编号 ON 文件使用部门设置 (文件编号);

CREATE TABLE 合同使用部门设置 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    合同类型编号 TEXT COLLATE TSQL,
    部门 TEXT COLLATE TSQL
);
CREATE INDEX ix_合同使用部门设置_合同类型编号 ON 合同使用部门设置 (合同类型编号);

-- Contract types with their routing path (frm合同类型设置); several steps of a route may share
-- a number. 合同信息 is the contracts program's own table: its type blocks a type's delete.
CREATE TABLE 合同类型 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    合同类型编号 TEXT COLLATE TSQL NOT NULL,
    合同类型 TEXT COLLATE TSQL,
    合同类别 TEXT COLLATE TSQL,
    字 TEXT COLLATE TSQL,
    对应科目 TEXT COLLATE TSQL,
    单级流转 INTEGER NOT NULL DEFAULT 0,
    部门主管审批 INTEGER NOT NULL DEFAULT 0,
    公用 INTEGER NOT NULL DEFAULT 1
);
CREATE INDEX ix_合同类型_合同类型编号 ON 合同类型 (合同类型编号);

CREATE TABLE 合同类型流转路径设置 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    合同类型编号 TEXT COLLATE TSQL,
    部门编号 TEXT COLLATE TSQL,
    岗位编号 TEXT COLLATE TSQL,
    决策权 INTEGER NOT NULL DEFAULT 0,
    环节序号 INTEGER
);
CREATE INDEX ix_合同类型流转路径设置_合同类型编号 ON 合同类型流转路径设置 (合同类型编号);

CREATE TABLE 合同信息 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    合同编号 TEXT COLLATE TSQL,
    合同名称 TEXT COLLATE TSQL,
    合同类型 TEXT COLLATE TSQL
);
CREATE INDEX ix_合同信息_合同类型 ON 合同信息 (合同类型);

CREATE TABLE XZ文件辅助选项 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    文件编号 TEXT COLLATE TSQL,
    选项 TEXT COLLATE TSQL
);
CREATE INDEX ix_XZ文件辅助选项_文件编号 ON XZ文件辅助选项 (文件编号);

-- Suppliers (frm供应商设置) with their categories (frmKC供应商类别设置), company profile,
-- services and served departments; the last three are filed under the supplier's code.
CREATE TABLE 供方类别 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    供方类别编号 TEXT COLLATE TSQL,
    类别名称 TEXT COLLATE TSQL,
    物资 INTEGER NOT NULL DEFAULT 0,
    服务 INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ix_供方类别_供方类别编号 ON 供方类别 (供方类别编号);

CREATE TABLE 供方信息 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    供应商编号 TEXT COLLATE TSQL NOT NULL,
    供应商名称 TEXT COLLATE TSQL NOT NULL,
    类别 TEXT COLLATE TSQL,
    开始日期 TEXT NOT NULL,
    结束日期 TEXT,
    备注 TEXT COLLATE TSQL
);
CREATE INDEX ix_供方信息_供应商编号 ON 供方信息 (供应商编号);
CREATE INDEX ix_供方信息_类别 ON 供方信息 (类别);

CREATE TABLE 供方单位基本信息 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    供应商编号 TEXT COLLATE TSQL NOT NULL,
    中文名称 TEXT COLLATE TSQL,
    英文名称 TEXT COLLATE TSQL,
    公司所在地 TEXT COLLATE TSQL,
    详细地址 TEXT COLLATE TSQL,
    注册日期 TEXT,
    注册资金 NUMERIC,
    企业类型 TEXT COLLATE TSQL,
    业务范围 TEXT COLLATE TSQL,
    总经理 TEXT COLLATE TSQL,
    联系人 TEXT COLLATE TSQL,
    联系人电话 TEXT COLLATE TSQL,
    公司电话 TEXT COLLATE TSQL,
    传真 TEXT COLLATE TSQL,
    开户行 TEXT COLLATE TSQL,
    帐号 TEXT COLLATE TSQL,
    备注 TEXT COLLATE TSQL
);
CREATE INDEX ix_供方单位基本信息_供应商编号 ON 供方单位基本信息 (供应商编号);

CREATE TABLE 供方服务内容信息 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    供应商编号 TEXT COLLATE TSQL NOT NULL,
    服务内容 TEXT COLLATE TSQL NOT NULL,
    开始日期 TEXT NOT NULL,
    结束日期 TEXT,
    备注 TEXT COLLATE TSQL
);
CREATE INDEX ix_供方服务内容信息_供应商编号 ON 供方服务内容信息 (供应商编号);

CREATE TABLE 供方对应部门 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    供应商编号 TEXT COLLATE TSQL NOT NULL,
    职能部门编号 TEXT COLLATE TSQL NOT NULL
);
CREATE INDEX ix_供方对应部门_供应商编号 ON 供方对应部门 (供应商编号);

-- Expense categories' accounts and invoice-account conversion (frm会计科目类别设置,
-- frm会计科目转换). A category's accounts name it by its name.
CREATE TABLE 科目类别对应科目 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    类别 TEXT COLLATE TSQL,
    科目代号 TEXT COLLATE TSQL,
    科目名称 TEXT COLLATE TSQL
);
CREATE INDEX ix_科目类别对应科目_类别 ON 科目类别对应科目 (类别);

-- One row per invoice account, keyed by its code.
CREATE TABLE 票据科目转换 (
    发票科目代号 TEXT COLLATE TSQL NOT NULL PRIMARY KEY,
    发票科目名称 TEXT COLLATE TSQL,
    会计科目代号 TEXT COLLATE TSQL,
    会计科目名称 TEXT COLLATE TSQL,
    备注 TEXT COLLATE TSQL,
    CzyDH TEXT COLLATE TSQL,
    updatedate TEXT
);

-- Document catalogue (文件类型及名称设置): document types and names, the "自定义文件" setting,
-- the host's numbering rules, sample attachments and the default routes of documents.
CREATE TABLE XZ文件类型 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    类型编号 TEXT COLLATE TSQL,
    类型名称 TEXT COLLATE TSQL
);
CREATE INDEX ix_XZ文件类型_类型编号 ON XZ文件类型 (类型编号);

CREATE TABLE XZ文件名称 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    文件编号 TEXT COLLATE TSQL,
    文件名称 TEXT COLLATE TSQL,
    文件类型 TEXT COLLATE TSQL,
    流程类型 TEXT COLLATE TSQL,
    是否公告 INTEGER,
    是否通知 INTEGER,
    审批文件 INTEGER,
    公用 INTEGER,
    设置日期 TEXT,
    修改路径 INTEGER,
    部门主管审批 INTEGER,
    印章名称 TEXT COLLATE TSQL
);
CREATE INDEX ix_XZ文件名称_文件编号 ON XZ文件名称 (文件编号);
CREATE INDEX ix_XZ文件名称_文件类型 ON XZ文件名称 (文件类型);

CREATE TABLE SystemSetup (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Code TEXT COLLATE TSQL,
    Value TEXT COLLATE TSQL
);
CREATE INDEX ix_SystemSetup_Code ON SystemSetup (Code);

CREATE TABLE 编码规则 (
    UniqueID INTEGER PRIMARY KEY AUTOINCREMENT,
    编号 TEXT COLLATE TSQL,
    名称 TEXT COLLATE TSQL,
    文头 TEXT COLLATE TSQL,
    是否部门简称 INTEGER,
    是否含年 INTEGER,
    是否含月 INTEGER,
    是否含日 INTEGER,
    间隔符 TEXT COLLATE TSQL,
    流水号位数 INTEGER,
    备注 TEXT COLLATE TSQL,
    能否设置日期 INTEGER,
    czydh TEXT COLLATE TSQL,
    updatedate TEXT
);
CREATE INDEX ix_编码规则_编号 ON 编码规则 (编号);

-- The file's bytes come last so that reading the other columns never walks through them.
CREATE TABLE XZ文件附件模板 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    行政文件ID INTEGER,
    文件编号 TEXT COLLATE TSQL,
    模板标题 TEXT COLLATE TSQL,
    模板文件类型 TEXT COLLATE TSQL,
    CzyDH TEXT COLLATE TSQL,
    updatedate TEXT,
    模板内容 BLOB
);
CREATE INDEX ix_XZ文件附件模板_文件编号 ON XZ文件附件模板 (文件编号);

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

-- Bill types, receipt-nature accounts, housing natures, and the charge items they read.
CREATE TABLE 票据类型 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    票据类型代号 TEXT COLLATE TSQL,
    票据类型 TEXT COLLATE TSQL,
    定额 INTEGER NOT NULL DEFAULT 0,
    面值 NUMERIC,
    份数 NUMERIC,
    最大额 NUMERIC,
    类别 TEXT COLLATE TSQL,
    说明 TEXT COLLATE TSQL,
    行数 NUMERIC,
    无票据编号 INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ix_票据类型_票据类型代号 ON 票据类型 (票据类型代号);

CREATE TABLE SetupSFXM (
    DH TEXT COLLATE TSQL NOT NULL PRIMARY KEY,
    XM TEXT COLLATE TSQL,
    显示名称 TEXT COLLATE TSQL,
    收费类别 TEXT COLLATE TSQL,
    对应科目 TEXT COLLATE TSQL,
    票据类型 TEXT COLLATE TSQL,
    税率 NUMERIC,
    应税科目 TEXT COLLATE TSQL,
    bz TEXT COLLATE TSQL,
    终止日期 TEXT
);

-- Invoicing items: per management project and charge item, the item of the project's
-- tax-control disk, its rate and the taxable account.
CREATE TABLE 税控盘收费项目设置 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    管理处 TEXT COLLATE TSQL,
    DH TEXT COLLATE TSQL,
    应税科目 TEXT COLLATE TSQL,
    SKDH TEXT COLLATE TSQL,
    SKXM TEXT COLLATE TSQL,
    税率 NUMERIC
);
CREATE INDEX ix_税控盘收费项目设置_管理处 ON 税控盘收费项目设置 (管理处);

CREATE TABLE 收款年月性质对应科目设置 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    收费项目代号 TEXT COLLATE TSQL,
    收费项目名称 TEXT COLLATE TSQL,
    性质 TEXT COLLATE TSQL,
    对应科目代号 TEXT COLLATE TSQL,
    收历年 NUMERIC NOT NULL DEFAULT 0,
    收当年 NUMERIC NOT NULL DEFAULT 0,
    预收当年 NUMERIC NOT NULL DEFAULT 0,
    预收明年 NUMERIC NOT NULL DEFAULT 0
);
CREATE INDEX ix_收款年月性质对应科目设置_收费项目代号 ON 收款年月性质对应科目设置 (收费项目代号);

CREATE TABLE FWXZK (
    FWXZ_ID INTEGER PRIMARY KEY AUTOINCREMENT,
    FWXZ_DH TEXT COLLATE TSQL,
    FWXZ_XZ TEXT COLLATE TSQL
);

-- Payment methods with their handling fee, and the interface addresses kept by name.
CREATE TABLE 收款方式列表 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    收款方式 TEXT COLLATE TSQL,
    手续费 INTEGER NOT NULL DEFAULT 0,
    费率 NUMERIC,
    对应科目 TEXT COLLATE TSQL,
    备注 TEXT COLLATE TSQL
);

CREATE TABLE 系统设置表 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    名称 TEXT COLLATE TSQL,
    值 TEXT COLLATE TSQL
);
CREATE INDEX ix_系统设置表_名称 ON 系统设置表 (名称);

-- Body templates of document names (frmXZ文件模板设置): formatted text or a web page, and
-- the pictures a web-page template shows, one row per picture tag.
CREATE TABLE XZ文件模板 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    行政文件ID INTEGER,
    文件编号 TEXT COLLATE TSQL,
    模板标题 TEXT COLLATE TSQL,
    模板文件类型 TEXT COLLATE TSQL,
    czydh TEXT COLLATE TSQL,
    updatedate TEXT,
    模板内容 BLOB
);
CREATE INDEX ix_XZ文件模板_行政文件ID ON XZ文件模板 (行政文件ID);

CREATE TABLE XZ文件模板图片 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    TemplatID INTEGER,
    ImageName TEXT COLLATE TSQL,
    Image BLOB
);
CREATE INDEX ix_XZ文件模板图片_TemplatID ON XZ文件模板图片 (TemplatID);

-- Management projects (管理项目设置): the projects with their interface flag, and the
-- property-edit lock of each project code, which outlives the project.
CREATE TABLE 设置管理处 (
    GYD_ID INTEGER PRIMARY KEY AUTOINCREMENT,
    GYD_DH TEXT COLLATE TSQL,
    GYD_Name TEXT COLLATE TSQL,
    GYD_Name_eng TEXT COLLATE TSQL,
    GYD_fzrName TEXT COLLATE TSQL,
    GYD_tel TEXT COLLATE TSQL,
    GYD_wxtel TEXT COLLATE TSQL,
    对应部门代号 TEXT COLLATE TSQL,
    传真 TEXT COLLATE TSQL,
    联系电话1 TEXT COLLATE TSQL,
    联系电话2 TEXT COLLATE TSQL,
    管理处基本情况 TEXT COLLATE TSQL,
    开始日期 TEXT,
    终止日期 TEXT,
    办公地址 TEXT COLLATE TSQL,
    办公地址_eng TEXT COLLATE TSQL,
    结帐差额基数 NUMERIC,
    单位名称 TEXT COLLATE TSQL,
    开户银行 TEXT COLLATE TSQL,
    银行账号 TEXT COLLATE TSQL,
    czydh TEXT COLLATE TSQL,
    Updatedate TEXT,
    商用物业 INTEGER,
    编号字 NUMERIC,
    起始编号 NUMERIC,
    接口调用 INTEGER
);
CREATE INDEX ix_设置管理处_GYD_DH ON 设置管理处 (GYD_DH);

CREATE TABLE 房产信息编辑设定 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    管理处 TEXT COLLATE TSQL,
    锁定 INTEGER,
    日期 TEXT,
    设置人 TEXT COLLATE TSQL,
    CzyDH TEXT COLLATE TSQL,
    UpdateDate TEXT
);
CREATE INDEX ix_房产信息编辑设定_管理处 ON 房产信息编辑设定 (管理处);
