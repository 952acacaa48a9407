// Pages that change one property of one account: load it when opened, check it on OK, then one
// builder call on the page's pack.
#pragma once

#include <QRegExp>

#include "corvane/users/UserFormPage.h"

class CConfigPack;
class QValidator;
class CUserNode;

class UserFieldPage : public UserFormPage
{
    Q_OBJECT
public:
    bool SetExeParam(unsigned int target, _tagFunc_Page_Jump_Param param) override;
    unsigned int accountID() const { return m_userID; }

public slots:
    void slot_Enter() override;

protected:
    UserFieldPage(const char* mainKey, const char* childKey, QWidget* parent);
    // Fills the field from the account; the title's arguments.
    virtual QStringList load(CUserNode* user) = 0;
    // Empties the field when there is no account to load.
    virtual void clearField() {}
    // The input checks; false after showing the box.
    virtual bool check() { return true; }
    // The builder call with the account as found now.
    virtual bool build(CConfigPack& pack, CUserNode* user) = 0;

private:
    const char* m_mainKey;
    unsigned int m_userID = 0;
};

// Checks and UTF-8 buffers shared by the account pages.
namespace USER_FIELD {
// Trimmed, then cut to maxBytes of UTF-8 at whole characters.
QString TrimmedCut(const QString& text, int maxBytes);
// A zero-filled buffer of the given size holding the text's UTF-8 (cut to fit).
QByteArray Buffer(const QString& text, int size);
// True when the validator accepts the whole text.
bool Accepts(const QValidator* validator, const QString& text);
// The e-mail and telephone patterns.
QRegExp EmailPattern();
QRegExp PhonePattern();
} // namespace USER_FIELD
