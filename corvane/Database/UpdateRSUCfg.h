// Makes a device's connection log in again when the device's connection data change.
#pragma once

#include "tandrel/UpdateOperator.h"

class CUpdateRSUCfg : public CUpdateOperator
{
public:
    void ModifyItem(const CLocalNode* before, const CLocalNode* after, CConfigPack& pack) override;
    void DeleteItem(const CLocalNode* node, CConfigPack& pack) override;
    using CUpdateOperator::DeleteItem;
    using CUpdateOperator::ModifyItem;

    // Port, either connect address, user name or password differ, ignoring letter case.
    static bool IsNeedReLogin(const CLocalNode* before, const CLocalNode* after);
    // The re-login request: every connection of the device is closed, and the automatic
    // connection logs in again with the node's current address, port, user name and password.
    static void ReLogin(unsigned int nodeID);
};
