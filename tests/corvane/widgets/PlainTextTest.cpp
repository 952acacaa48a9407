// Names from devices and files are shown as they are: a channel name that looks like markup is
// never rendered as HTML by the boxes, labels and titles that show it.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>

#include <functional>
#include <memory>

#include "corvane/widgets/AlertMessageBox.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/CustomFrame.h"
#include "corvane/widgets/GatherCtrlWnd.h"
#include "corvane/widgets/PlainText.h"
#include "corvane/views/TaskBlackViewBase.h"
#include "corvane/widgets/WaitingDlg.h"
#include "corvane/widgets/Zanth_MessageBox.h"

namespace {

const QString kChannel = QStringLiteral("<b>x</b><img src=x>");
const QString kMessage = QStringLiteral("Channel %1 & \"door\" lost\nRetry later").arg(kChannel);

// The label showing text among the widget's labels, or null.
QLabel* labelShowing(QWidget* w, const QString& text)
{
    for (QLabel* l : w->findChildren<QLabel*>())
        if (l->text() == text)
            return l;
    return nullptr;
}

struct LabelCase
{
    const char* name;
    // Builds the widget, hands it the text, and returns the widget and the label that shows it.
    std::function<std::pair<QWidget*, QLabel*>(const QString&)> show;
};

const LabelCase kLabels[] = {
    {"MessageBox",
     [](const QString& t) {
         auto* box = new Zanth_MessageBox(t, Zanth_MessageBox::BTN_OK, Zanth_MessageBox::ICON_ERROR);
         return std::make_pair<QWidget*, QLabel*>(box, box->textLabel());
     }},
    {"BEXLabel",
     [](const QString& t) {
         auto* l = new BEXLabel;
         l->setText(t);
         return std::make_pair<QWidget*, QLabel*>(l, l);
     }},
    {"DialogTitle",
     [](const QString& t) {
         auto* d = new CustomDialog;
         d->setTitle(t);
         return std::make_pair<QWidget*, QLabel*>(d, d->titleLabel());
     }},
    {"DescriptionLabel",
     [](const QString& t) {
         auto* d = new DescriptionLabel;
         d->setText(t);
         return std::make_pair<QWidget*, QLabel*>(d, d->textLabel());
     }},
    {"TaskPageTitles",
     [](const QString& t) {
         auto* page = new TaskBlackViewBase(QStringLiteral("CMDID_CHANGE_USER_ACCOUNT"));
         page->setMainTitle(t);
         page->setChildTitle(t + QStringLiteral(" 2"));
         EXPECT_EQ(labelShowing(page, t + QStringLiteral(" 2"))->textFormat(), Qt::PlainText);
         return std::make_pair<QWidget*, QLabel*>(page, labelShowing(page, t));
     }},
    {"PaneHeader",
     [](const QString& t) {
         auto* top = new GButtonTop(QString());
         top->setText(t);
         return std::make_pair<QWidget*, QLabel*>(top, top->titleLabel());
     }},
    {"PaneButton",
     [](const QString& t) {
         auto* b = new GButtonDown(QString(), t);
         return std::make_pair<QWidget*, QLabel*>(b, labelShowing(b, t));
     }},
    {"WaitingText",
     [](const QString& t) {
         auto* d = new WaitingDlg;
         d->setWaitText(t);
         return std::make_pair<QWidget*, QLabel*>(d, d->textLabel());
     }},
};

void PrintTo(const LabelCase& c, std::ostream* os)
{
    *os << c.name;
}

class WidgetsPlainText : public ::testing::TestWithParam<LabelCase>
{
};

// No image and no bold text in a document: what markup would have made of the name.
void expectNoMarkup(const QTextDocument* doc)
{
    for (QTextBlock b = doc->begin(); b != doc->end(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            EXPECT_FALSE(f.isImageFormat());
            EXPECT_FALSE(f.hasProperty(QTextFormat::FontWeight));
        }
    }
}

} // namespace

TEST_P(WidgetsPlainText, LabelShowsTheNameAsItIs)
{
    const auto shown = GetParam().show(kMessage);
    std::unique_ptr<QWidget> owner(shown.first);
    ASSERT_NE(shown.second, nullptr);
    EXPECT_EQ(shown.second->text(), kMessage);
    EXPECT_EQ(shown.second->textFormat(), Qt::PlainText);
}

INSTANTIATE_TEST_SUITE_P(Widgets, WidgetsPlainText, ::testing::ValuesIn(kLabels),
                         [](const ::testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.name); });

// The alert box collects messages as paragraphs of plain text; its title is plain too.
TEST(WidgetsPlainTextAlert, MessagesAndTitleStayPlain)
{
    AlertMessageBox::forceDestroy();
    AlertMessageBox::message(kMessage);
    AlertMessageBox* box = AlertMessageBox::instance();
    ASSERT_NE(box, nullptr);
    box->addText(kChannel);
    EXPECT_EQ(box->textArea()->toPlainText(), kMessage + QLatin1Char('\n') + kChannel);
    expectNoMarkup(box->textArea()->document());

    box->setText(kChannel);
    EXPECT_EQ(box->textArea()->toPlainText(), kChannel);
    expectNoMarkup(box->textArea()->document());

    box->setTitle(kChannel);
    QLabel* title = labelShowing(box, kChannel);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    AlertMessageBox::forceDestroy();
}

// A tool tip made from a name reads back as the name once Qt renders it as rich text; a menu
// entry keeps its ampersands.
TEST(WidgetsPlainTextAlert, ToolTipAndMenuTextsKeepTheName)
{
    const struct { QString name; } names[] = {{kChannel}, {kMessage}, {QStringLiteral("A  &  B")}, {QStringLiteral("Siren")}};
    for (const auto& n : names) {
        // Qt's tool tip shows a text that looks like markup as HTML, any other as it is.
        const QString tip = PlainToolTip(n.name);
        QTextDocument doc;
        if (Qt::mightBeRichText(tip))
            doc.setHtml(tip);
        else
            doc.setPlainText(tip);
        EXPECT_EQ(doc.toPlainText(), n.name);
        expectNoMarkup(&doc);
        // The text a menu shows: mnemonic marks stripped.
        EXPECT_EQ(QAction(MenuText(n.name)).iconText(), n.name);
    }
    EXPECT_TRUE(PlainToolTip(QString()).isEmpty());
    EXPECT_EQ(PlainToolTip(QStringLiteral("Siren")), QStringLiteral("Siren"));
}
