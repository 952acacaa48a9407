// A page with one file to choose: caption, read-only file field and dialog button. Every show
// empties the field; OK is enabled exactly when the last dialog returned a file.
#pragma once

#include "corvane/system/SystemPageSupport.h"
#include "corvane/views/TitleLineViewBase.h"

class BEXLabel;
class BEXLineEdit;
class BEXPushButton;

class FilePageBase : public TitleLineViewBase
{
    Q_OBJECT
public:
    struct Dialog
    {
        SystemPage::FileDialog kind;
        const char* caption; // text identifier, or null for none
        const char* folder;  // start folder, or null for none
        const char* filter;  // text identifier of the filter; " (*.dat)" follows it
    };
    FilePageBase(const char* caption, const char* button, const Dialog& dialog, QWidget* parent);
    ~FilePageBase() override;

    BEXLineEdit* fileEdit() const { return m_file; }
    BEXPushButton* browseButton() const { return m_browse; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void browse();

    BEXLabel* m_caption;
    BEXLineEdit* m_file;
    BEXPushButton* m_browse;

private:
    Dialog m_dialog;
};
