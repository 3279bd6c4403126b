-- Demo data: a small property-management company to log in to and look around.
-- Login: 1001 / demo (system administrator, all menus); 1002 / demo holds two posts.

INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('01', '管理部门');
INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('02', '业务部门');
INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称, 终止日期) VALUES ('09', '撤销部门类别', '2020-12-31');

INSERT INTO 岗位类别 (岗位类别编号, 岗位类别名称) VALUES ('01', '管理岗');
INSERT INTO 岗位类别 (岗位类别编号, 岗位类别名称) VALUES ('02', '专业岗');
INSERT INTO 岗位类别 (岗位类别编号, 岗位类别名称) VALUES ('03', '操作岗');

INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 序号, 显示协调位置, 终止日期) VALUES ('01', '总公司', '01', 1, 1, NULL);
INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 序号, 显示协调位置, 终止日期) VALUES ('0101', '办公室', '01', 2, 2, NULL);
INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 序号, 显示协调位置, 终止日期) VALUES ('0102', '财务部', '01', 3, 3, NULL);
INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 序号, 显示协调位置, 终止日期) VALUES ('0103', '物业一处', '02', 5, 5, NULL);
INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 序号, 显示协调位置, 终止日期) VALUES ('0104', '物业管理中心', '02', 4, 4, NULL);
INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 序号, 显示协调位置, 终止日期) VALUES ('010401', '工程部', '02', 6, 6, NULL);
INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 序号, 显示协调位置, 终止日期) VALUES ('0105', '保安部', '02', 7, 7, '2022-12-31');
INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 序号, 显示协调位置, 终止日期) VALUES ('0106', '客服中心', '02', 8, 8, NULL);

INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0101', '01', '2015-01-01');
INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0102', '01', '2015-01-01');
INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0103', '01', '2015-01-01');
INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0103', '0104', '2023-01-01');
INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0104', '01', '2018-01-01');
INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('010401', '0104', '2018-01-01');
INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0105', '01', '2015-01-01');
INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0106', '0104', '2019-06-01');

INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号, 起始日期, 终止日期) VALUES ('P001', '总经理', '01', '01', '1006', '2015-01-01', NULL);
INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号, 起始日期, 终止日期) VALUES ('P002', '办公室主任', '0101', '01', '1002', '2015-01-01', NULL);
INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号, 起始日期, 终止日期) VALUES ('P003', '系统管理员', '0101', '02', '1001', '2015-01-01', NULL);
INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号, 起始日期, 终止日期) VALUES ('P004', '财务经理', '0102', '01', '1002', '2015-01-01', NULL);
INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号, 起始日期, 终止日期) VALUES ('P005', '会计', '0102', '02', '1003', '2015-01-01', NULL);
INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号, 起始日期, 终止日期) VALUES ('P006', '出纳', '0102', '03', NULL, '2015-01-01', NULL);
INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号, 起始日期, 终止日期) VALUES ('P007', '物业一处主任', '0103', '01', '1004', '2015-01-01', NULL);
INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号, 起始日期, 终止日期) VALUES ('P008', '工程师', '010401', '02', NULL, '2015-01-01', NULL);
INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号, 起始日期, 终止日期) VALUES ('P009', '保安队长', '0105', '03', '1005', '2015-01-01', '2022-12-31');
INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号, 起始日期, 终止日期) VALUES ('P010', '客服专员', '0106', '03', NULL, '2015-01-01', NULL);

INSERT INTO 员工档案 (工号, 姓名, 帐号密码, 离职日期) VALUES ('1001', '管理员', 'demo', NULL);
INSERT INTO 员工档案 (工号, 姓名, 帐号密码, 离职日期) VALUES ('1002', '陈静', 'demo', NULL);
INSERT INTO 员工档案 (工号, 姓名, 帐号密码, 离职日期) VALUES ('1003', '刘洋', 'demo', NULL);
INSERT INTO 员工档案 (工号, 姓名, 帐号密码, 离职日期) VALUES ('1004', '赵敏', 'demo', NULL);
INSERT INTO 员工档案 (工号, 姓名, 帐号密码, 离职日期) VALUES ('1005', '孙强', 'demo', '2022-12-31');
INSERT INTO 员工档案 (工号, 姓名, 帐号密码, 离职日期) VALUES ('1006', '周总', 'demo', NULL);

INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位, 入岗日期, 离岗日期) VALUES ('1001', 'P003', 1, '2015-01-01', NULL);
INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位, 入岗日期, 离岗日期) VALUES ('1002', 'P004', 1, '2015-01-01', NULL);
INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位, 入岗日期, 离岗日期) VALUES ('1002', 'P002', 0, '2015-01-01', NULL);
INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位, 入岗日期, 离岗日期) VALUES ('1003', 'P005', 1, '2015-01-01', NULL);
INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位, 入岗日期, 离岗日期) VALUES ('1003', 'P006', 0, '2015-01-01', '2021-12-31');
INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位, 入岗日期, 离岗日期) VALUES ('1004', 'P007', 1, '2015-01-01', NULL);
INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位, 入岗日期, 离岗日期) VALUES ('1005', 'P009', 1, '2015-01-01', '2022-12-31');
INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位, 入岗日期, 离岗日期) VALUES ('1006', 'P001', 1, '2015-01-01', NULL);

-- The console's own menus as a module of the suite, for the permission groups.
INSERT INTO ApplicationModule (ApplicationModuleID, Name, Memo, SuperiorModuleID) VALUES ('qelmora-console', 'qelmora-console', 'qelmora-console', NULL);
INSERT INTO ApplicationModule (ApplicationModuleID, Name, Memo, SuperiorModuleID) VALUES ('基础信息设置', '基础信息设置', 'qelmora-console', 'qelmora-console');
INSERT INTO ApplicationModule (ApplicationModuleID, Name, Memo, SuperiorModuleID) VALUES ('票据类型设置', '票据类型设置', 'qelmora-console', '基础信息设置');
INSERT INTO ApplicationModule (ApplicationModuleID, Name, Memo, SuperiorModuleID) VALUES ('合同类型设置', '合同类型设置', 'qelmora-console', '基础信息设置');
INSERT INTO ApplicationModule (ApplicationModuleID, Name, Memo, SuperiorModuleID) VALUES ('文件类型及名称设置', '文件类型及名称设置', 'qelmora-console', '基础信息设置');
INSERT INTO ApplicationModule (ApplicationModuleID, Name, Memo, SuperiorModuleID) VALUES ('印章设置', '印章设置', 'qelmora-console', '基础信息设置');
INSERT INTO ApplicationModule (ApplicationModuleID, Name, Memo, SuperiorModuleID) VALUES ('会计科目类别设置', '会计科目类别设置', 'qelmora-console', '基础信息设置');
INSERT INTO ApplicationModule (ApplicationModuleID, Name, Memo, SuperiorModuleID) VALUES ('会计科目设置', '会计科目设置', 'qelmora-console', '基础信息设置');
INSERT INTO ApplicationModule (ApplicationModuleID, Name, Memo, SuperiorModuleID) VALUES ('收费项目设置', '收费项目设置', 'qelmora-console', '基础信息设置');
INSERT INTO ApplicationModule (ApplicationModuleID, Name, Memo, SuperiorModuleID) VALUES ('收费方式设置', '收费方式设置', 'qelmora-console', '基础信息设置');
INSERT INTO ApplicationModule (ApplicationModuleID, Name, Memo, SuperiorModuleID) VALUES ('收费年月性质对应科目设置', '收费年月性质对应科目设置', 'qelmora-console', '基础信息设置');
INSERT INTO ApplicationModule (ApplicationModuleID, Name, Memo, SuperiorModuleID) VALUES ('增票开票项目设置', '增票开票项目设置', 'qelmora-console', '基础信息设置');
INSERT INTO ApplicationModule (ApplicationModuleID, Name, Memo, SuperiorModuleID) VALUES ('管理项目设置', '管理项目设置', 'qelmora-console', '基础信息设置');
INSERT INTO ApplicationModule (ApplicationModuleID, Name, Memo, SuperiorModuleID) VALUES ('房屋性质设置', '房屋性质设置', 'qelmora-console', '基础信息设置');
INSERT INTO ApplicationModule (ApplicationModuleID, Name, Memo, SuperiorModuleID) VALUES ('文件紧急程度及处理时限设置', '文件紧急程度及处理时限设置', 'qelmora-console', '基础信息设置');
INSERT INTO ApplicationModule (ApplicationModuleID, Name, Memo, SuperiorModuleID) VALUES ('扫码支付接口设置', '扫码支付接口设置', 'qelmora-console', '基础信息设置');
INSERT INTO ApplicationModule (ApplicationModuleID, Name, Memo, SuperiorModuleID) VALUES ('电子发票接口设置', '电子发票接口设置', 'qelmora-console', '基础信息设置');
INSERT INTO ApplicationModule (ApplicationModuleID, Name, Memo, SuperiorModuleID) VALUES ('供应商设置', '供应商设置', 'qelmora-console', '基础信息设置');
INSERT INTO ApplicationModule (ApplicationModuleID, Name, Memo, SuperiorModuleID) VALUES ('流程设置', '流程设置', 'qelmora-console', 'qelmora-console');
INSERT INTO ApplicationModule (ApplicationModuleID, Name, Memo, SuperiorModuleID) VALUES ('报销审批路径设置', '报销审批路径设置', 'qelmora-console', '流程设置');
INSERT INTO ApplicationModule (ApplicationModuleID, Name, Memo, SuperiorModuleID) VALUES ('签报流程设置', '签报流程设置', 'qelmora-console', '流程设置');
INSERT INTO ApplicationModule (ApplicationModuleID, Name, Memo, SuperiorModuleID) VALUES ('奖金类审批流程设置', '奖金类审批流程设置', 'qelmora-console', '流程设置');
INSERT INTO ApplicationModule (ApplicationModuleID, Name, Memo, SuperiorModuleID) VALUES ('系统权限设置', '系统权限设置', 'qelmora-console', 'qelmora-console');
INSERT INTO ApplicationModule (ApplicationModuleID, Name, Memo, SuperiorModuleID) VALUES ('组策略', '组策略', 'qelmora-console', '系统权限设置');
INSERT INTO ApplicationModule (ApplicationModuleID, Name, Memo, SuperiorModuleID) VALUES ('专项权限设置', '专项权限设置', 'qelmora-console', '系统权限设置');
INSERT INTO ApplicationModule (ApplicationModuleID, Name, Memo, SuperiorModuleID) VALUES ('非本部门制单人设置', '非本部门制单人设置', 'qelmora-console', '系统权限设置');

INSERT INTO "Group" (GroupID, GroupName, Memo, FileLevel, CzyDH, updatedate) VALUES ('01', '系统管理员', '全部设置', 1, '1001', '2026/01/05 09:00:00');
INSERT INTO "Group" (GroupID, GroupName, Memo, FileLevel, CzyDH, updatedate) VALUES ('02', '财务设置', '会计科目与费用类别', 2, '1001', '2026/01/05 09:00:00');
INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom, czydh, updatedate) VALUES ('01', '基础信息设置', 'qelmora-console', 1, '1001', '2026/01/05 09:00:00');
INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom, czydh, updatedate) VALUES ('01', '票据类型设置', 'qelmora-console', 1, '1001', '2026/01/05 09:00:00');
INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom, czydh, updatedate) VALUES ('01', '合同类型设置', 'qelmora-console', 1, '1001', '2026/01/05 09:00:00');
INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom, czydh, updatedate) VALUES ('01', '文件类型及名称设置', 'qelmora-console', 1, '1001', '2026/01/05 09:00:00');
INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom, czydh, updatedate) VALUES ('01', '印章设置', 'qelmora-console', 1, '1001', '2026/01/05 09:00:00');
INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom, czydh, updatedate) VALUES ('01', '会计科目类别设置', 'qelmora-console', 1, '1001', '2026/01/05 09:00:00');
INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom, czydh, updatedate) VALUES ('01', '会计科目设置', 'qelmora-console', 1, '1001', '2026/01/05 09:00:00');
INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom, czydh, updatedate) VALUES ('01', '收费项目设置', 'qelmora-console', 1, '1001', '2026/01/05 09:00:00');
INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom, czydh, updatedate) VALUES ('01', '收费方式设置', 'qelmora-console', 1, '1001', '2026/01/05 09:00:00');
INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom, czydh, updatedate) VALUES ('01', '收费年月性质对应科目设置', 'qelmora-console', 1, '1001', '2026/01/05 09:00:00');
INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom, czydh, updatedate) VALUES ('01', '增票开票项目设置', 'qelmora-console', 1, '1001', '2026/01/05 09:00:00');
INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom, czydh, updatedate) VALUES ('01', '管理项目设置', 'qelmora-console', 1, '1001', '2026/01/05 09:00:00');
INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom, czydh, updatedate) VALUES ('01', '房屋性质设置', 'qelmora-console', 1, '1001', '2026/01/05 09:00:00');
INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom, czydh, updatedate) VALUES ('01', '文件紧急程度及处理时限设置', 'qelmora-console', 1, '1001', '2026/01/05 09:00:00');
INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom, czydh, updatedate) VALUES ('01', '扫码支付接口设置', 'qelmora-console', 1, '1001', '2026/01/05 09:00:00');
INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom, czydh, updatedate) VALUES ('01', '电子发票接口设置', 'qelmora-console', 1, '1001', '2026/01/05 09:00:00');
INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom, czydh, updatedate) VALUES ('01', '供应商设置', 'qelmora-console', 1, '1001', '2026/01/05 09:00:00');
INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom, czydh, updatedate) VALUES ('01', '流程设置', 'qelmora-console', 1, '1001', '2026/01/05 09:00:00');
INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom, czydh, updatedate) VALUES ('01', '报销审批路径设置', 'qelmora-console', 1, '1001', '2026/01/05 09:00:00');
INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom, czydh, updatedate) VALUES ('01', '签报流程设置', 'qelmora-console', 1, '1001', '2026/01/05 09:00:00');
INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom, czydh, updatedate) VALUES ('01', '奖金类审批流程设置', 'qelmora-console', 1, '1001', '2026/01/05 09:00:00');
INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom, czydh, updatedate) VALUES ('01', '系统权限设置', 'qelmora-console', 1, '1001', '2026/01/05 09:00:00');
INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom, czydh, updatedate) VALUES ('01', '组策略', 'qelmora-console', 1, '1001', '2026/01/05 09:00:00');
INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom, czydh, updatedate) VALUES ('01', '专项权限设置', 'qelmora-console', 1, '1001', '2026/01/05 09:00:00');
INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom, czydh, updatedate) VALUES ('01', '非本部门制单人设置', 'qelmora-console', 1, '1001', '2026/01/05 09:00:00');
INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom, czydh, updatedate) VALUES ('02', '基础信息设置', 'qelmora-console', 1, '1001', '2026/01/05 09:00:00');
INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom, czydh, updatedate) VALUES ('02', '会计科目类别设置', 'qelmora-console', 1, '1001', '2026/01/05 09:00:00');
INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom, czydh, updatedate) VALUES ('02', '会计科目设置', 'qelmora-console', 1, '1001', '2026/01/05 09:00:00');

INSERT INTO 岗位权限设置 (组代号, 岗位代号, 授权) VALUES ('01', 'P003', 1);
INSERT INTO 岗位权限设置 (组代号, 岗位代号, 授权) VALUES ('02', 'P004', 1);

-- Special review permissions of two review types; the last grant's department has been stopped.
INSERT INTO 专项审核权限表 (类型, 部门代号, 岗位代号) VALUES ('大额费用审核', '01', 'P001');
INSERT INTO 专项审核权限表 (类型, 部门代号, 岗位代号) VALUES ('大额费用审核', '0102', 'P004');
INSERT INTO 专项审核权限表 (类型, 部门代号, 岗位代号) VALUES ('固定资产采购审核', '0101', 'P002');
INSERT INTO 专项审核权限表 (类型, 部门代号, 岗位代号) VALUES ('固定资产采购审核', '010401', 'P008');
INSERT INTO 专项审核权限表 (类型, 部门代号, 岗位代号) VALUES ('固定资产采购审核', '0105', 'P009');

-- Two posts that prepare expense claims for other departments.
UPDATE 岗位信息new SET 非本部门制单 = 1 WHERE 岗位代号 IN ('P002', 'P005');
INSERT INTO 报销部门设置 (岗位编号, 部门编号) VALUES ('P005', '0103');
INSERT INTO 报销部门设置 (岗位编号, 部门编号) VALUES ('P005', '0106');
INSERT INTO 报销部门设置 (岗位编号, 部门编号) VALUES ('P002', '0104');
