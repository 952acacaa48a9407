#pragma once

class CSinglePlay;
class CBEX_BackupStream;

// Makes the players and backup writers by device type.
class CStreamCtrlAbstractFactroy
{
public:
    virtual ~CStreamCtrlAbstractFactroy() {}
    virtual CSinglePlay* CreateStreamPlay(int deviceNodeType, unsigned int kind) = 0;
    virtual CBEX_BackupStream* CreateBackupStream(unsigned int deviceNodeType) = 0;
};

class CStreamCtrlConcreteFactory : public CStreamCtrlAbstractFactroy
{
public:
    enum : unsigned int { KIND_LIVE = 1, KIND_PLAYBACK = 2, KIND_DEVSYNC = 3 };

    CStreamCtrlConcreteFactory();
    ~CStreamCtrlConcreteFactory() override;

    CSinglePlay* CreateStreamPlay(int deviceNodeType, unsigned int kind) override;
    CBEX_BackupStream* CreateBackupStream(unsigned int deviceNodeType) override;
    CSinglePlay* CreateBEXStream(unsigned int kind);
};
