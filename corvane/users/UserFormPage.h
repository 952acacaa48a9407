// Common frame of the account pages: rows of caption, field and hint on the content widget,
// the title with its placeholders, and the commit of a built pack.
#pragma once

#include <QList>

#include "corvane/views/TitleLineViewBase.h"

class QPlainTextEdit;

class UserFormPage : public TitleLineViewBase
{
    Q_OBJECT
public:
    explicit UserFormPage(QWidget* parent = nullptr, bool scroll = true);

    // Keeps the text within maxBytes of UTF-8: removes whole characters just before the cursor.
    static void LimitPlainText(QPlainTextEdit* edit, int maxBytes);

protected:
    // A row of the form; caption and hint keys may be null.
    void addRow(const char* captionKey, QWidget* field, const QString& hint = QString(), int height = 30,
                int width = 0);
    void resizeEvent(QResizeEvent* event) override;
    // Saves the page's pack when the builders succeeded; otherwise drops it and shows the failure.
    bool commitPack(bool built, const char* waitKey);
    // The key's text with %1, %2 ... replaced in turn.
    static QString Title(const char* key, const QStringList& args);
    void setMinimumContent(int w, int h);

private:
    struct Row {
        QWidget* caption;
        QWidget* field;
        QWidget* hint;
        int height;
        int width;
    };
    QList<Row> m_rows;
    int m_minWidth = 800;
    int m_minHeight = 0;
};
