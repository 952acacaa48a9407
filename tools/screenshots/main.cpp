// screenshots <output folder>: renders every widget and dialog of the widget set offscreen,
// with English texts, into <name>.png; exits non-zero when a file is missing or empty.
#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>
#include <cstring>
#include <vector>

#include "corvane/skin/SkinResources.h"
#include <QPropertyAnimation>

#include "corvane/widgets/AlertMessageBox.h"
#include "corvane/widgets/AudioCtrlDlg.h"
#include "corvane/widgets/BEXDateTimeEdit.h"
#include "corvane/widgets/BEXVideoSpeedSlider.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/CustomFrame.h"
#include "corvane/widgets/GatherCtrlWnd.h"
#include "corvane/widgets/MyIpAddrEdit.h"
#include "corvane/widgets/MyMacAddrEdit.h"
#include "corvane/widgets/Selectors.h"
#include "corvane/views/TaskBlackViewBase.h"
#include "corvane/widgets/TreeWidgets.h"
#include "corvane/widgets/VideoToolbar.h"
#include "corvane/widgets/WaitingDlg.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "layer3_abstract/ConfigPack.h"
#include "lexora/Lexora.h"
#include "tandrel/Tandrel.h"
#include "tools/screenshots/ShotSupport.h"

namespace {

// Target folder of the run. main sets it from the first argument before the first picture, since
// shoot and contactSheet build their paths with it.
QDir g_out;
// Paths in the order they were attempted. A path goes in whether or not the save worked, so main
// finds a failed picture at the end by looking at the file itself.
QStringList g_written;

// Moves the mouse over an item view's row, so that the hover picture shows.
void hoverRow(QAbstractItemView* view, const QRect& row)
{
    // The position is in viewport coordinates, as visualItemRect returns it, and the old position
    // lies outside the view. sendEvent delivers the event before it returns, so the view knows the
    // hovered row when shoot renders.
    QHoverEvent hover(QEvent::HoverMove, row.center(), QPoint(-1, -1));
    QApplication::sendEvent(view->viewport(), &hover);
}

// Renders the widget over the dark background, so translucent parts show what a compositor would.
void shoot(QWidget* w, const QString& name)
{
    // Showing the widget and running the event loop once delivers the pending polish, layout and
    // resize events. The size is read after that, because these events can still change it.
    w->show();
    QApplication::processEvents();
    QImage image(w->size(), QImage::Format_ARGB32);
    image.fill(QColor(20, 25, 30));
    // DrawChildren without DrawWindowBackground leaves the window's own background out, so the
    // dark fill stays wherever the widget paints nothing. The empty region stands for the whole
    // widget.
    w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const QString path = g_out.filePath(name + ".png");
    image.save(path);
    g_written << path;
}

// Its slots take connections and do nothing; toolbars() hands one to CTXBar. Because Q_OBJECT is
// used in a .cpp file, main.moc has to be included at the end, or the class would not link.
class TileArea : public QWidget
{
    Q_OBJECT
public slots:
    void slot_ClosePreview() {}
    void slot_Snap() {}
    void slot_PTZCtrl() {}
    void slot_PTZTalkBack() {}
    void slot_CarmeraConfig() {}
    void slot_zoomOut() {}
    void slot_DispalyWithWindowSize() {}
};

void messageBoxes()
{
    const struct { const char* name; const char* text; int mask; int icon; } boxes[] = {
        {"msgbox_warning", "The disk is almost full.", 16, 1},
        {"msgbox_error", "The device did not answer.", 16, 2},
        {"msgbox_information", "The configuration was saved.", 16, 3},
        {"msgbox_question", "Import the configuration and restart?", 48, 4},
        {"msgbox_choice", "Exit the program?", 3, 4},
        {"msgbox_all_buttons", "Overwrite the existing files?\nSeveral files exist.\nChoose for all of them.", 63, 1},
    };
    for (const auto& b : boxes) {
        Zanth_MessageBox box(QString::fromUtf8(b.text), b.mask, b.icon);
        if (b.mask == 63)
            box.resize(720, box.height());
        shoot(&box, b.name);
    }
}

void trees()
{
    VistaTreeWidget vista;
    vista.setColumnCount(3);
    vista.setHeaderLabels({"Name", "Address", "Type"});
    for (int a = 0; a < 2; ++a) {
        QTreeWidgetItem* area = new QTreeWidgetItem(&vista, QStringList{QString("Area %1").arg(a + 1), "", "Area"});
        for (int d = 0; d < 3; ++d)
            new QTreeWidgetItem(area, QStringList{QString("Recorder %1").arg(d + 1), QString("10.0.0.%1").arg(10 + d), "Recorder"});
    }
    vista.expandAll();
    vista.resize(480, 260);
    vista.setColumnWidth(0, 200);
    vista.setCurrentItem(vista.topLevelItem(0)->child(1));
    // visualItemRect measures rows that are laid out, so the tree is expanded, sized and shown
    // first. The current row is Recorder 2 of Area 1 and the hovered one Recorder 1 of Area 2, so
    // the two looks appear on different rows.
    vista.show();
    hoverRow(&vista, vista.visualItemRect(vista.topLevelItem(1)->child(0)));
    shoot(&vista, "vista_tree");

    CheckBoxTreeWidget check;
    QTreeWidgetItem* area = new QTreeWidgetItem(&check, QStringList{"Main building"});
    area->setCheckState(0, Qt::Unchecked);
    for (int d = 0; d < 2; ++d) {
        QTreeWidgetItem* dev = new QTreeWidgetItem(area, QStringList{QString("Recorder %1").arg(d + 1)});
        dev->setCheckState(0, Qt::Unchecked);
        for (int c = 0; c < 3; ++c) {
            QTreeWidgetItem* ch = new QTreeWidgetItem(dev, QStringList{QString("Camera %1").arg(c + 1)});
            ch->setIcon(0, QIcon(":/skin/camera.png"));
            ch->setCheckState(0, Qt::Unchecked);
        }
    }
    check.resize(300, 300);
    check.show();
    area->child(0)->child(1)->setCheckState(0, Qt::Checked);
    area->child(1)->setCheckState(0, Qt::Checked);
    check.setCurrentItem(area->child(1)->child(0));
    hoverRow(&check, check.visualItemRect(area->child(0)->child(2)));
    shoot(&check, "checkbox_tree");
}

void edits()
{
    QWidget form;
    // The leading dot limits the rule to plain QWidget objects. Without it the dark background
    // would also apply to the subclasses placed on the form.
    form.setStyleSheet(".QWidget { background: rgb(20,25,30); }");
    form.resize(340, 250);
    BEXLineEdit* normal = new BEXLineEdit("Front door", &form);
    normal->setGeometry(20, 20, 300, 26);
    BEXLineEdit* disabled = new BEXLineEdit("Disabled", &form);
    disabled->setGeometry(20, 60, 300, 26);
    disabled->setEnabled(false);
    BEXComboBox* combo = new BEXComboBox(&form);
    combo->addItems({"Main stream", "Sub stream"});
    combo->setGeometry(20, 100, 300, 26);
    BEXSpinBox* spin = new BEXSpinBox(&form);
    spin->setValue(8);
    spin->setGeometry(20, 140, 140, 26);
    BEXCheckBox* box = new BEXCheckBox("Record on alarm", &form);
    box->setChecked(true);
    box->setGeometry(180, 140, 150, 26);
    BEXPushButton* ok = new BEXPushButton("OK", &form);
    ok->setGeometry(20, 190, 90, 32);
    BEXPushButton* off = new BEXPushButton("Cancel", &form);
    off->setGeometry(120, 190, 90, 32);
    off->setEnabled(false);
    shoot(&form, "edits");

    QWidget addr;
    addr.setStyleSheet(".QWidget { background: rgb(20,25,30); }");
    addr.resize(340, 100);
    MyIpAddrEdit* ip = new MyIpAddrEdit(&addr);
    ip->setGeometry(20, 15, 300, 26);
    ip->setText("192.168.1.20");
    MyMacAddrEdit* mac = new MyMacAddrEdit(&addr);
    mac->setGeometry(20, 55, 300, 26);
    mac->setText("00:1a:2B:3c:4D:5e");
    shoot(&addr, "ip_and_mac_edits");

    BEXVideoSpeedSlider speed;
    speed.SetCurPos(6);
    shoot(&speed, "speed_slider");

    // The calendars in each language of the program, whatever the system locale.
    for (unsigned long language : {0x409ul, 0x804ul}) {
        // The language is unloaded and loaded again before the widgets of this round are built, so
        // they are made with its texts. The first round writes date_edit.png, the second
        // date_edit_zh.png.
        LANGUAGE_SRC_Quit();
        LANGUAGE_SRC_Initial(KORVEL_LANGUAGE_FOLDER, language);
        const QString suffix = language == 0x804 ? QStringLiteral("_zh") : QString();
        BEXDateTimeEdit date(QDate(2024, 3, 5));
        date.resize(200, 26);
        shoot(&date, "date_edit" + suffix);
        QCalendarWidget* popup = date.calendarWidget();
        popup->setSelectedDate(QDate(2024, 3, 5));
        popup->resize(260, 200);
        shoot(popup, "date_edit_popup" + suffix);

        BEXCalendarWidget calendar;
        calendar.resize(270, 260);
        shoot(&calendar, "calendar" + suffix);
    }
    // The loop ends with 0x804 loaded. English is put back for the pictures that follow, and
    // main's final LANGUAGE_SRC_Quit then closes this load.
    LANGUAGE_SRC_Quit();
    LANGUAGE_SRC_Initial(KORVEL_LANGUAGE_FOLDER, 0x409);
}

void panes()
{
    for (bool collapsed : {false, true}) {
        BEXSplitter splitter(Qt::Horizontal);
        GatherCtrlWnd* pane = new GatherCtrlWnd;
        QWidget* body = new QWidget;
        splitter.addWidget(pane);
        splitter.addWidget(body);
        pane->addItem(":/skin/Btn_Camera.ico", "Cameras", new CheckBoxTreeWidget);
        pane->addItem(":/skin/Btn_Camera_Group.ico", "Camera groups", new QWidget);
        pane->addItem(":/skin/Func_Pane_Virtual_Matrix.ico", "Schemes", new QWidget);
        pane->setCurrentWidget(nullptr);
        splitter.resize(600, 420);
        splitter.show();
        // The pane gets the splitter after that is shown, and the sizes are set before the click,
        // so the collapsed picture starts from the same sizes as the expanded one.
        pane->attachSplitter(&splitter);
        splitter.setSizes({280, 314});
        if (collapsed)
            pane->header()->arrowButton()->click();
        shoot(&splitter, collapsed ? "side_pane_collapsed" : "side_pane_expanded");
    }

    TaskBlackViewBase page("CMDID_CHANGE_USER_ACCOUNT");
    page.setMainTitle("Change a user account");
    page.setChildTitle("Pick one of the tasks below to change the account, its rights or its password.");
    page.m_description->setIcon(":/skin/user_des.ico");
    page.m_description->setText("Accounts decide who may watch,\nplay back and configure which cameras.");
    page.resize(1000, 560);
    shoot(&page, "task_page");
}

void toolbars()
{
    VideoToolbar bar;
    for (int n : {1, 4, 9, 16})
        bar.addItem(QString(":/skin/1-%1.png").arg(n == 1 ? QString("1") : QString::number(n)), n, 1, n);
    bar.addSpacer(20);
    bar.addItem(":/skin/PB_play.png", 100, 0, 0);
    bar.addItem(":/skin/PB_pause.png", 101, 0, 0);
    bar.addItem(":/skin/PB_stop.png", 102, 0, 0);
    bar.resize(400, 40);
    bar.setDefault(bar.itemAt(4));
    shoot(&bar, "video_toolbar");

    TileArea area;
    // A recorder whose one channel offers PTZ, audio and talkback.
    TANDREL_Initial(0x1201);
    CONFIGPACK_STRUCT::_ncfg_device_info device;
    // The structures are zeroed because only a few fields are filled below; the rest reach the
    // pack as zero.
    std::memset(&device, 0, sizeof device);
    device.nodeID = 1;
    device.nodeType = 0x102;
    device.channelCount = 1;
    CONFIGPACK_STRUCT::_ncfg_device_ch_info channel;
    std::memset(&channel, 0, sizeof channel);
    // The ids tie the records together: the channel carries device 1 in deviceID, and the stream
    // text carries the channel's node 11, which is also the id given to UpdateButtonState and
    // UpdateAudioState.
    channel.deviceID = 1;
    channel.nodeID = 11;
    CONFIGPACK_STRUCT::_ncfg_ch_stream_info text;
    std::memset(&text, 0, sizeof text);
    text.nodeID = 11;
    // Copying one byte less than the array keeps the last zero byte from memset, since strncpy
    // adds no terminator when the text fills its limit.
    std::strncpy(text.streamInfo, "<AUDIO>1</AUDIO><PTZEnable>1</PTZEnable>", sizeof(text.streamInfo) - 1);
    CConfigPack pack;
    const unsigned int dest = 0;
    pack.AddListItemInfo(std::vector<CONFIGPACK_STRUCT::_ncfg_device_info>{device},
                         CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_INFO, CONFIGPACK_STRUCT::OPERATOR_ADD, dest);
    pack.AddListItemInfo(std::vector<CONFIGPACK_STRUCT::_ncfg_device_ch_info>{channel},
                         CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_CH_INFO, CONFIGPACK_STRUCT::OPERATOR_ADD, dest);
    pack.AddListItemInfo(std::vector<CONFIGPACK_STRUCT::_ncfg_ch_stream_info>{text},
                         CONFIGPACK_DATA_ITEM_ID::ITEM_CH_STREAM_INFO, CONFIGPACK_STRUCT::OPERATOR_ADD, dest);
    TANDREL_UpdateNodeInfo(&pack);
    CTXBar ctx(&area);
    ctx.UpdateButtonState(11);
    ctx.SetAudioBtnState(true);
    ctx.adjustSize();
    shoot(&ctx, "ctxbar");
    PlaybackTXBar playback;
    playback.UpdateAudioState(11, true);
    playback.adjustSize();
    shoot(&playback, "playback_txbar");

    CAudioCtrlDlg volume;
    shoot(&volume, "volume_popup");

    VideoGridSelectBox grid(4);
    for (int n : {8, 10, 17, 21, 33, 49, 64, 100})
        grid.addItem(QString(":/skin/1-%1.png").arg(n), n);
    shoot(&grid, "layout_popup");

    ShortCutWnd wnd;
    wnd.addItem(":/skin/right_monitor_spot.png", "Camera rights", new QLabel("Camera rights"), 0, 0);
    wnd.addItem(":/skin/right_dev.png", "Device rights", new QLabel("Device rights"), 0, 0);
    wnd.addItem(":/skin/right_system.png", "System rights", new QLabel("System rights"), 0, 0);
    wnd.selectItem(1);
    wnd.resize(700, 400);
    shoot(&wnd, "shortcut_wnd");
    TANDREL_Quit();
}

void contactSheet()
{
    // Without a readable manifest no sheet is made and no path is recorded, so main's check does
    // not look for it.
    QFile f(KORVEL_SKIN_MANIFEST);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QStringList names;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // The first field of a line is the picture's name. Blank lines and those starting with #
        // are skipped; the trim before keeps leading spaces from making the first field empty.
        if (!line.isEmpty() && !line.startsWith('#'))
            names << line.section(QRegularExpression("\\s+"), 0, 0);
    }
    const int cellW = 190, cellH = 70, cols = 8;
    // Rounds up, so a part row gets its place: 17 names give (17 + 7) / 8 = 3 rows.
    const int rows = (names.size() + cols - 1) / cols;
    QImage sheet(cols * cellW, rows * cellH, QImage::Format_ARGB32);
    sheet.fill(QColor(20, 25, 30));
    QPainter p(&sheet);
    QFont font = QApplication::font();
    font.setPixelSize(10);
    p.setFont(font);
    for (int i = 0; i < names.size(); ++i) {
        // Cells fill row by row: picture 10 lands in column 2 of row 1, at x 380 and y 70.
        const QRect cell((i % cols) * cellW, (i / cols) * cellH, cellW, cellH);
        QImage img(":/skin/" + names[i]);
        // The picture may use 180 x 50 pixels of its cell. One of 360 x 50 shrinks to 180 x 25,
        // while a smaller one keeps its own size. A name that does not load leaves the cell empty
        // with the label 0x0.
        const QSize fit = img.size().scaled(QSize(cellW - 10, cellH - 20), Qt::KeepAspectRatio);
        const QSize shown = img.width() <= cellW - 10 && img.height() <= cellH - 20 ? img.size() : fit;
        p.drawImage(QRect(cell.x() + 5, cell.y() + 4, shown.width(), shown.height()), img);
        p.setPen(QColor(192, 193, 194));
        p.drawText(QRect(cell.x() + 4, cell.bottom() - 14, cellW - 8, 14), Qt::AlignLeft | Qt::AlignVCenter,
                   names[i] + QString(" %1x%2").arg(img.width()).arg(img.height()));
        p.setPen(QColor(44, 55, 66));
        p.drawRect(cell.adjusted(0, 0, -1, -1));
    }
    p.end();
    const QString path = g_out.filePath("skin_contact_sheet.png");
    sheet.save(path);
    g_written << path;
}

} // namespace

const char kUsage[] = "screenshots <output folder>";

// Exit codes: 0 for help or when all recorded files are there, 1 when one is missing or empty or
// none was recorded, 2 without an output folder.
int main(int argc, char** argv)
{
    if (shots::Help(argc, argv, kUsage))
        return 0;
    // Qt picks the platform plugin while QApplication is constructed, so a later setting would
    // have no effect. The offscreen plugin needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: %s\n", kUsage);
        return 2;
    }
    QDir().mkpath(args[1]);
    g_out = QDir(args[1]);
    QFont font("DejaVu Sans");
    font.setPixelSize(13);
    // A fixed family and pixel size keep text from following the desktop's default font and screen
    // resolution. Font, style sheet and language are in place before the first widget is built.
    app.setFont(font);
    app.setStyleSheet(SkinResources::StyleSheet());
    LANGUAGE_SRC_Initial(KORVEL_LANGUAGE_FOLDER, 0x409);

    {
        CustomDialog dialog;
        dialog.setTitle("Add device");
        dialog.resize(520, 260);
        shoot(&dialog, "custom_dialog");
    }
    messageBoxes();
    for (int i = 0; i < 4; ++i)
        AlertMessageBox::message(QString("Channel %1: the stream was opened.").arg(i + 1));
    // The box may have no animation. If it has one, jumping to its end makes the picture show the
    // finished state instead of whatever moment the render happens to hit.
    if (AlertMessageBox::animation())
        AlertMessageBox::animation()->setCurrentTime(AlertMessageBox::animation()->duration());
    shoot(AlertMessageBox::instance(), "alert_box");
    AlertMessageBox::forceDestroy();
    {
        WaitingDlg waiting;
        waiting.setWaitText("Saving the configuration...");
        shoot(&waiting, "waiting_dialog");
    }
    trees();
    edits();
    panes();
    toolbars();
    contactSheet();
    LANGUAGE_SRC_Quit();

    int bad = 0;
    for (const QString& path : g_written) {
        const QFileInfo info(path);
        if (!info.exists() || info.size() == 0) {
            std::fprintf(stderr, "screenshots: %s is missing or empty\n", qPrintable(path));
            ++bad;
        }
    }
    std::printf("screenshots: %d files in %s\n", int(g_written.size()), qPrintable(g_out.path()));
    return bad == 0 && !g_written.isEmpty() ? 0 : 1;
}

#include "main.moc"
