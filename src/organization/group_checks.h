#pragma once

#include <QString>

// True when a group other than the one with this code has this name.
bool IsExistGroupName(const QString& groupId, const QString& groupName);
// True when a group with this code exists.
bool IsExistGroupID(const QString& groupId);
