// The area page: the tree of areas and cameras, the buttons that create, rename and delete areas
// and add, remove or move cameras, and the pane of the selected camera.
#pragma once

#include <QString>

#include "corvane/views/ModifyBodyViewBase.h"

class AreaChannelTree;
class BEXScrollArea;
class CustomButton;
class MonitorSpotFuncItemWnd;
class QFrame;
class QTreeWidgetItem;
class StretchImage;

class AreaBodyDlg : public ModifyBodyViewBase
{
    Q_OBJECT
public:
    explicit AreaBodyDlg(QWidget* parent = nullptr);
    ~AreaBodyDlg() override;

    bool SetExeParam(unsigned int nodeID, _tagFunc_Page_Jump_Param param) override;

    AreaChannelTree* tree() const { return m_tree; }
    MonitorSpotFuncItemWnd* cameraPane() const { return m_pane; }
    BEXScrollArea* paneArea() const { return m_paneArea; }
    CustomButton* addButton() const { return m_add; }
    CustomButton* renameButton() const { return m_rename; }
    CustomButton* deleteButton() const { return m_delete; }
    CustomButton* camerasButton() const { return m_cameras; }
    CustomButton* moveButton() const { return m_move; }
    const QString& promptText() const { return m_prompt; }
    unsigned int selectedNode() const { return m_selected; }

public slots:
    void slot_ChannelSelect(QTreeWidgetItem* current);
    void OnBnClickedBtnAdd();
    void OnBnClickedBtnModify();
    void OnBnClickedBtnDelete();
    void OnBnClickedBtnMonitorSpotAdd();
    void OnBnClickedBtnChangeAreaOfSpot();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void initWidget();
    void initStyleSheet();
    // Back to what an area selection shows: no pane, the area texts.
    void showAreaState();
    void clearPane();
    // A selection; quiet refuses a camera without its box (the re-selection on show).
    void select(QTreeWidgetItem* current, bool quiet);
    // The highlighted item, or a warning with the prompt text when there is none.
    QTreeWidgetItem* chosenOrWarn();

    StretchImage* m_toolbar;
    CustomButton* m_add;
    CustomButton* m_rename;
    CustomButton* m_delete;
    CustomButton* m_cameras;
    CustomButton* m_move;
    QFrame* m_frame;
    AreaChannelTree* m_tree;
    BEXScrollArea* m_paneArea;
    MonitorSpotFuncItemWnd* m_pane;
    QString m_prompt;
    unsigned int m_selected = 0;
};
