// The page that renames one dwell item of a kind.
#pragma once

#include "corvane/live/DwellItemPageBase.h"

class BEXLabel;
class BEXLineEdit;

class DwellItemRenameBase : public DwellItemPageBase
{
    Q_OBJECT
public:
    // kind.label is not used here: the caption is the fixed IDCS_NEW_NAME text.
    DwellItemRenameBase(const Kind& kind, QWidget* parent);

    BEXLineEdit* nameEdit() const { return m_name; }

public slots:
    void slot_Enter() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Selects and focuses the present name, so typing replaces it at once.
    void Loaded(const CCfgItem_DWellSolution::CItemInfo& item) override;

private:
    BEXLabel* m_caption;
    BEXLabel* m_hint;
    BEXLineEdit* m_name;
};
