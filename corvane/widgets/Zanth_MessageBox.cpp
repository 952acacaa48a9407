#include "corvane/widgets/Zanth_MessageBox.h"

#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>

#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/StretchImage.h"
#include "lexora/Lexora.h"

namespace {

const char* iconPath(int icon)
{
    switch (icon) {
    case Zanth_MessageBox::ICON_WARNING: return ":/skin/Warning.ico";
    case Zanth_MessageBox::ICON_ERROR: return ":/skin/Error.ico";
    case Zanth_MessageBox::ICON_INFORMATION: return ":/skin/Information.ico";
    case Zanth_MessageBox::ICON_QUESTION: return ":/skin/Question.ico";
    default: return "";
    }
}

} // namespace

Zanth_MessageBox::Zanth_MessageBox(const QString& text, int buttons, int icon, QWidget* parent)
    : CustomDialog(parent), m_icon(new AdaptImage(iconPath(icon), this)), m_text(new QLabel(text, this)),
      m_line(new QWidget(this)), m_group(new QButtonGroup(this)), m_mask(buttons)
{
    m_text->setTextFormat(Qt::PlainText);  // messages carry device and channel names
    m_text->setStyleSheet("color: white");
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_line->setStyleSheet("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0.0 rgba(0,0,0,0), "
                          "stop:0.2 rgb(44,55,66), stop:0.8 rgb(44,55,66), stop:1.0 rgba(0,0,0,0));");
    connect(m_group, &QButtonGroup::idClicked, this, &Zanth_MessageBox::slot_Finish);
    closeButton()->setAutoDefault(false);
    closeButton()->setFocusPolicy(Qt::NoFocus);

    static const struct { int bit; const char* id; } order[] = {
        {BTN_ALL_NOT, "IDCS_ALL_NOT"}, {BTN_ALL_YES, "IDCS_ALL_YES"}, {BTN_CANCEL, "IDCS_CANCEL"},
        {BTN_OK, "IDCS_OK"},           {BTN_NO, "IDCS_NO"},           {BTN_YES, "IDCS_YES"}};
    for (const auto& b : order)
        if (buttons & b.bit)
            AddButton(b.bit, LANGUAGE_SRC_GetResourceString(b.id));
    if (BEXPushButton* yes = button(BTN_YES))
        yes->setDefault(true);  // Return and Enter press it

    QFont f = QApplication::font();
    f.setPixelSize(15);
    setFont(f);
    const QFontMetrics fm(f);
    const QSize textSize = fm.size(0, text);
    // One line fits the text area of the minimum box; each further line adds its height.
    const int lines = text.count('\n') + 1;
    const int textHeight = lines > 1 ? textSize.height() : 0;
    resize(textSize.width() + 100, textHeight + 150);
}

void Zanth_MessageBox::AddButton(int bit, const QString& text)
{
    BEXPushButton* b = new BEXPushButton(text, this);
    b->setAutoDefault(false);
    m_group->addButton(b, bit);
    m_buttons.append(b);
}

BEXPushButton* Zanth_MessageBox::button(int bit) const
{
    return qobject_cast<BEXPushButton*>(m_group->button(bit));
}

void Zanth_MessageBox::slot_Finish(int btnValue)
{
    m_result = btnValue;
    accept();
}

void Zanth_MessageBox::reject()
{
    if (m_mask & BTN_CANCEL)
        m_result = BTN_CANCEL;
    else if (m_mask & BTN_NO)
        m_result = BTN_NO;
    else if (m_mask & BTN_ALL_NOT)
        m_result = BTN_ALL_NOT;
    else
        m_result = 0;
    CustomDialog::reject();
}

void Zanth_MessageBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Period && (event->modifiers() & Qt::ControlModifier)) {
        reject();
        return;
    }
    CustomDialog::keyPressEvent(event);
}

void Zanth_MessageBox::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    const int w = width();
    const int h = height();
    m_icon->setGeometry(20, 45, 48, 48);
    m_text->setGeometry(80, 60, w - 100, h - 95);
    m_line->setGeometry(10, h - 65, w - 20, 1);
    int r = w;
    bool gap = false;
    for (int i = m_buttons.size() - 1; i >= 0; --i) {
        const int id = m_group->id(m_buttons[i]);
        if (!gap && (id == BTN_ALL_NOT || id == BTN_ALL_YES)) {
            r -= 20;
            gap = true;
        }
        m_buttons[i]->setGeometry(r - 100, h - 50, 90, 32);
        r -= 100;
    }
}

int Zanth_MessageBox::message(const QString& text, int buttons, int icon, QWidget* parent)
{
    Zanth_MessageBox box(text, buttons, icon, parent);
    box.exec();
    return box.buttonResult();
}

void Zanth_MessageBox::Warning(const QString& text, QWidget* parent)
{
    message(text, BTN_OK, ICON_WARNING, parent);
}

void Zanth_MessageBox::Error(const QString& text, QWidget* parent)
{
    message(text, BTN_OK, ICON_ERROR, parent);
}

void Zanth_MessageBox::Information(const QString& text, QWidget* parent)
{
    message(text, BTN_OK, ICON_INFORMATION, parent);
}

int Zanth_MessageBox::Question(const QString& text, QWidget* parent)
{
    return message(text, BTN_OK | BTN_CANCEL, ICON_QUESTION, parent);
}

int Zanth_MessageBox::Choice(const QString& text, QWidget* parent)
{
    return message(text, BTN_YES | BTN_NO, ICON_QUESTION, parent);
}
