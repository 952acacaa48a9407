// The page that creates one dwell item: name, dwell time and the members ticked in a tree.
#pragma once

#include <QHash>

#include <vector>

#include "corvane/views/TitleLineViewBase.h"

class BEXComboBox;
class BEXLabel;
class BEXLineEdit;
class CheckBoxTreeWidget;
class QTreeWidgetItem;

class DwellItemCreateBase : public TitleLineViewBase
{
    Q_OBJECT
public:
    struct Kind
    {
        int type; // CCfgItem_DWellSolution::TYPE_*
        const char* nameLabel;
        const char* mainTitle;
        const char* childTitle;
    };

    DwellItemCreateBase(const Kind& kind, QWidget* parent);

    BEXLineEdit* nameEdit() const { return m_name; }
    BEXComboBox* choices() const { return m_choices; }
    CheckBoxTreeWidget* tree() const { return m_tree; }
    // The rows that can become members, in tree order.
    const std::vector<QTreeWidgetItem*>& memberRows() const { return m_memberRows; }

public slots:
    void slot_Enter() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The member ID a member row stands for.
    virtual unsigned int MemberID(const QTreeWidgetItem* row) const = 0;
    // Empties the name and gives it the focus.
    void ResetName();

    const Kind m_kind;
    BEXLabel* m_nameLabel;
    BEXLabel* m_hint;
    BEXLineEdit* m_name;
    BEXLabel* m_dwellLabel;
    BEXComboBox* m_choices;
    CheckBoxTreeWidget* m_tree;
    std::vector<QTreeWidgetItem*> m_memberRows;
};
