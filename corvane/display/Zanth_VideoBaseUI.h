// Base of every video tile area: the display frame under which a view's display windows live,
// the repaint relay of those windows, and the deletion of a channel (or of its device) turned
// into a delete-node signal handled on the GUI thread.
#pragma once

#include <QFrame>
#include <QWidget>

#include <QtGlobal>
#include "tandrel/UpdateOperator.h"

typedef quint32 tuint32;

class DisplayFrame : public QFrame
{
    Q_OBJECT
public:
    explicit DisplayFrame(QWidget* parent = nullptr) : QFrame(parent) {}

signals:
    void sig_Refresh(int cell);
};

class Zanth_VideoBaseUI : public QWidget, public CUpdateOperator
{
    Q_OBJECT
public:
    explicit Zanth_VideoBaseUI(QWidget* parent = nullptr);
    ~Zanth_VideoBaseUI() override;

    void DeleteItem(const CLocalNode* node, CConfigPack& pack) override;

    DisplayFrame* m_pDisplayFrame;

signals:
    void sig_DeleteNode(tuint32 channel);

public slots:
    virtual void slot_FrameRepaint(int cell);
    virtual void slot_DeleteNode(tuint32 channel);
};
