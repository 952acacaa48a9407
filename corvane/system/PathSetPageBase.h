// A folder page of item 266: shows one of its three folders, lets the operator choose another
// and writes the record back whole, so that the other two folders stay as they were read.
#pragma once

#include "corvane/config/ConfigRecords.h"
#include "corvane/views/TitleLineViewBase.h"

class BEXLabel;
class BEXLineEdit;
class BEXPushButton;

class PathSetPageBase : public TitleLineViewBase
{
    Q_OBJECT
public:
    // field selects the folder of the record the page edits.
    PathSetPageBase(char (_tagPath_Info::*field)[256], const char* caption, const char* button, QWidget* parent);
    ~PathSetPageBase() override;

    BEXLineEdit* pathEdit() const { return m_path; }
    BEXPushButton* browseButton() const { return m_browse; }

public slots:
    void slot_Enter() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void browse();

private:
    char (_tagPath_Info::*m_field)[256];
    _tagPath_Info m_record;
    BEXLabel* m_caption;
    BEXLineEdit* m_path;
    BEXPushButton* m_browse;
};
