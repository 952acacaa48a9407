// Read-only view of one account's rights: the resources it holds an entry on, in words, and its
// system rights as marks that cannot be changed.
#pragma once

#include <QLabel>
#include <QWidget>

class CheckBoxTreeWidget;
class CLocalNode;
class QTreeWidgetItem;
class VistaTreeWidget;

// Caption strip: left cap and stretched middle of the bar picture, then the text.
class HeaderLabel : public QLabel
{
    Q_OBJECT
public:
    HeaderLabel(const QString& text, QWidget* parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    explicit HeaderLabel(QWidget* parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());

protected:
    void paintEvent(QPaintEvent* event) override;
};

class UserManagerPaneDlg : public QWidget
{
    Q_OBJECT
public:
    explicit UserManagerPaneDlg(QWidget* parent = nullptr);

    // Fills the pane for one account; 0 clears it.
    void showUserRight(unsigned int userID);
    void showSrcRight(CLocalNode* node, unsigned long long const& mask);
    void showSystemRight(bool isAdmin, unsigned long long const& mask);
    static QString GetRightText(unsigned long long const& mask);
    static QString GetDeviceType(unsigned int nodeType);
    QTreeWidgetItem* GetTreeItemByItemData(unsigned int value) const;

    VistaTreeWidget* resourceList() const { return m_resourceList; }
    CheckBoxTreeWidget* systemTree() const { return m_systemTree; }
    CheckBoxTreeWidget* emapTree() const { return m_emapTree; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    HeaderLabel* m_resourceHeader;
    VistaTreeWidget* m_resourceList;
    HeaderLabel* m_systemHeader;
    CheckBoxTreeWidget* m_systemTree;
    HeaderLabel* m_emapHeader;
    CheckBoxTreeWidget* m_emapTree;
};
