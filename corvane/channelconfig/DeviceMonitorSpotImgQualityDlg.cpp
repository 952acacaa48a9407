/*
 * Edits the encoding settings of a channel's streams in one of two layouts: fixed columns for the
 * main and sub stream, or a table with a row per stream. m_ipcLayout picks the layout and is set
 * just before the request is built, since the request depends on it too. A reply fills
 * m_streamInfos and the combos; after that the slots rebuild the lists that depend on a resolution
 * or bit type. Saving turns the selected ids into records, puts them into m_document and calls
 * SaveDocument. The column layout also keeps the main frame rate within a total shared by the
 * channels, where the document counts that way.
 */
#include "corvane/channelconfig/DeviceMonitorSpotImgQualityDlg.h"

#include <QRegExpValidator>

#include <algorithm>
#include <vector>

#include "corvane/devices/MonitorSpotBoxes.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "layer3_abstract/TypeCheck.h"
#include "tandrel/NodeIterator.h"

using XML_DEVICE_INFO::CXmlParse;
using XML_DEVICE_INFO::IdValueList;
using XML_DEVICE_INFO::_RESOLUTION_INFO_;
using XML_DEVICE_INFO::_STREAM_INFO_;
using XML_DEVICE_INFO::_STREAM_SAVE_INFO_;

namespace {

// Pairs a name from the document with a text id. CopyFactor and LoweringDivisor use the same pair
// with a number written as digits in `text`, so that Lookup serves them as well.
struct Word {
    const char* value;
    const char* text;
};
const Word kStreamTypes[] = {{"video", "IDCS_DEVC_VIDEO_STREAM"}, {"video & audio", "IDCS_DEVC_COMPOSITE_STREAM"}};
const Word kQualities[] = {{"lowest", "IDCS_DEVC_LOWEST"}, {"lower", "IDCS_DEVC_LOWER"},
                           {"low", "IDCS_DEVC_LOW"},       {"medium", "IDCS_DEVC_MEDIUM"},
                           {"higher", "IDCS_DEVC_HIGHER"}, {"highest", "IDCS_DEVC_HIGHEST"}};

// N is taken from the array itself, so a table can grow without a count to keep in step. The match
// is exact, and an unknown value gives nullptr.
template <size_t N>
const char* Lookup(const Word (&table)[N], const QString& value)
{
    for (const Word& w : table)
        if (value == QLatin1String(w.value))
            return w.text;
    return nullptr;
}

// No selection and an index outside the list both give 0, which cannot be told from an entry whose
// id is 0. Callers for whom that matters check currentIndex() first.
int DataAt(const QComboBox* combo, int index)
{
    return index < 0 || index >= combo->count() ? 0 : combo->itemData(index).toInt();
}

int Current(const QComboBox* combo)
{
    return DataAt(combo, combo->currentIndex());
}

int Find(const QComboBox* combo, int value)
{
    return combo->findData(value);
}

// Adds the entries the table names; the entry whose id is `sel` selects the entry added last.
template <size_t N>
void AddWords(QComboBox* combo, const IdValueList& list, const Word (&table)[N], int sel)
{
    // An entry the table lacks is not added. If it is the selected one and comes after two added
    // entries, position 1 is selected; if nothing was added yet, the selection stays empty.
    for (const auto& entry : list) {
        if (const char* text = Lookup(table, entry.text))
            combo->addItem(DeviceMonitorSpotConfigBaseDlg::Text(text), entry.id);
        if (entry.id == sel)
            combo->setCurrentIndex(combo->count() - 1);
    }
}

// The pointer refers into the stream's own list, so it must not be kept across a refill of
// m_streamInfos.
const _RESOLUTION_INFO_* ResolutionOf(const _STREAM_INFO_& stream, int id)
{
    for (const auto& r : stream.resolutions)
        if (r.id == id)
            return &r;
    return nullptr;
}

// Keeps a position in a rebuilt list: the last entry when the list got shorter.
void Reselect(QComboBox* combo, int position)
{
    // Position 4 in a list that now has three entries becomes 2, and an empty list gives -1. A
    // position of -1 leaves the selection as the refill left it.
    if (position >= 0)
        combo->setCurrentIndex(std::min(position, combo->count() - 1));
}

// The weight of a resolution name in the copy's budget; unknown names count 1.
int CopyFactor(const QString& name)
{
    static const Word factors[] = {{"1080P", "8"}, {"WD1", "8"}, {"D1", "4"}, {"HD1", "2"}, {"720P", "2"}};
    const char* factor = Lookup(factors, name);
    return factor ? QString::fromLatin1(factor).toInt() : 1;
}

// The divisor by which the room is shared out when the main rate is lowered; 0: not lowered.
int LoweringDivisor(const QString& name)
{
    static const Word divisors[] = {{"1080P", "24"}, {"720P", "10"}, {"D1", "4"}, {"HD1", "2"}, {"CIF", "1"}};
    const char* divisor = Lookup(divisors, name);
    return divisor ? QString::fromLatin1(divisor).toInt() : 0;
}

// The position of the largest listed rate not above `most`, -1 when none is.
int LargestUpTo(const QComboBox* combo, int most)
{
    // Compares the entries' data, not their order, so the list need not be sorted. With 25, 12 and
    // 6 listed and a `most` of 15, the position of 12 is returned. Of equal rates the first one
    // wins.
    int best = -1;
    for (int i = 0; i < combo->count(); ++i) {
        const int rate = combo->itemData(i).toInt();
        if (rate <= most && (best < 0 || rate > combo->itemData(best).toInt()))
            best = i;
    }
    return best;
}

} // namespace

// Whole columns are shown and hidden through this list, so a control added to Column has to be
// added here or it would stay visible in the table layout.
std::vector<QWidget*> DeviceMonitorSpotImgQualityDlg::Column::widgets() const
{
    return {heading,      resolutionLabel, resolution, frameRateLabel, frameRate, bitTypeLabel, bitType,      qualityLabel,
            quality,      bitrateLabel,    bitrate,    kbpsLabel,      customBitrate, avTypeLabel, avType};
}

DeviceMonitorSpotImgQualityDlg::DeviceMonitorSpotImgQualityDlg(QWidget* parent) : DeviceMonitorSpotConfigBaseDlg(parent)
{
    setObjectName(QStringLiteral("DeviceMonitorSpotImgQualityDlg"));
    m_titleLabel = new BEXLabel(Text("IDCS_DEVICE_LOCAL_STREAM"), m_body);
    m_titleLine = new QLabel(m_body);
    m_titleLine->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0.0 #465768, "
                                              "stop:0.6 #465768, stop:1.0 rgba(0,0,0,0));"));
    // Both columns are built by the same steps and differ only in their heading; the differences
    // in behaviour come from the slots connected below.
    for (Column* c : {&m_main, &m_sub}) {
        auto label = [this](const char* id) {
            auto* l = new BEXLabel(Text(id), m_body);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            return l;
        };
        c->heading = new BEXLabel(Text(c == &m_main ? "IDCS_MAIN_STREAM" : "IDCS_SUB_STREAM"), m_body);
        c->resolutionLabel = label("IDCS_RESOLUTION");
        c->resolution = new BEXComboBox(m_body);
        c->frameRateLabel = label("IDCS_RATE");
        c->frameRate = new BEXComboBox(m_body);
        c->bitTypeLabel = label("IDCS_STREAM_TYPE");
        c->bitType = new BEXComboBox(m_body);
        c->qualityLabel = label("IDCS_DEVC_IMAGE_QUALITY");
        c->quality = new BEXComboBox(m_body);
        c->bitrateLabel = label("IDCS_BITRATE_CAPS");
        c->bitrate = new BEXComboBox(m_body);
        c->kbpsLabel = new BEXLabel(QStringLiteral("kbps"), m_body);
        c->customBitrate = new PortLineEdit(m_body);
        c->avTypeLabel = label("IDCS_STREAM_TYPE");
        c->avType = new BEXComboBox(m_body);
    }
    initIPCWidget();
    m_copyToButton = new BEXPushButton(Text("IDCS_COPY_TO"), m_body);
    m_applyButton = new BEXPushButton(Text("IDCS_APPLY"), m_body);
    m_copyToWindow = new DEVICE::MonitorSpotWnd(this);
    m_copyToWindow->hide();
    // Qt 5 overloads currentIndexChanged for int and QString; this pointer type picks the int one.
    typedef void (QComboBox::*IndexSignal)(int);
    const IndexSignal changed = &QComboBox::currentIndexChanged;
    typedef DeviceMonitorSpotImgQualityDlg Self;
    // The signals also fire when code changes a combo, not just the user. Filling a list therefore
    // runs these slots unless a QSignalBlocker holds them back.
    connect(m_main.resolution, changed, this, &Self::slot_changeResolution);
    connect(m_main.bitType, changed, this, &Self::slot_changeBitType);
    connect(m_sub.bitType, changed, this, &Self::slot_changeSubBitType);
    connect(m_main.bitrate, changed, this, &Self::slot_changeStreamLimit);
    connect(m_sub.bitrate, changed, this, &Self::slot_changeSubStreamLimit);
    connect(m_main.frameRate, changed, this, &Self::slot_changeFrameRate);
    connect(m_sub.frameRate, changed, this, &Self::slot_changeSubFrameRate);
    connect(m_sub.resolution, changed, this, &Self::slot_changeSubResolution);
    connect(m_applyButton, &QPushButton::clicked, this, &Self::slot_apply);
    connect(m_copyToButton, &QPushButton::clicked, this, &Self::slot_copyTo);
    connect(m_copyToWindow, &DEVICE::MonitorSpotWnd::sig_sendAlarmOut, this, &Self::slot_getAlarmOut);
    setMainTitle(Text("IDCS_DEVC_SET_MP_IMAGE_QUALITY_S"));
    setChildTitle(Text("IDCS_DEVC_SET_MP_IMAGE_QUALITY_ILLUSTRATE"));
    okButton()->setText(Text("IDCS_SAVE"));
    m_body->hide();
}

// These headers are made once and merely shown or hidden, unlike the rows below them, which
// CreateCtrl makes anew for a reply and clearIpcCtrl deletes.
void DeviceMonitorSpotImgQualityDlg::initIPCWidget()
{
    const char* const headers[] = {"IDCS_DEVC_INDEX", "IDCS_RESOLUTION", "IDCS_RATE", "IDCS_STREAM_TYPE",
                                   "IDCS_DEVC_IMAGE_QUALITY"};
    for (int i = 0; i < 5; ++i) {
        m_ipcHeaderLabels[i] = new BEXLabel(Text(headers[i]), m_body);
        m_ipcHeaderLabels[i]->hide();
    }
    m_ipcHeaderLabels[0]->setAlignment(Qt::AlignCenter);
}

void DeviceMonitorSpotImgQualityDlg::ResetParamer()
{
    // A stream the next reply lacks, or the other layout, shows nothing of this channel.
    for (Column* c : {&m_main, &m_sub})
        ClearColumn(*c);
    m_streamInfos.clear();
    // Starting ids for the two bit types, until the encode modes of the next reply name their own.
    m_vbrTypeId = 1;
    m_cbrTypeId = 0;
    m_qualityTexts.clear();
    DeviceMonitorSpotConfigBaseDlg::ResetParamer();
    m_deviceType = 0;
    clearIpcCtrl();
}

bool DeviceMonitorSpotImgQualityDlg::SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param)
{
    return OpenChannelPage(nodeId, param, "IDCS_DEVC_SET_MP_IMAGE_QUALITY_S", "IDCS_REQUESTING_DATA", [this] {
        // The layout follows the client's type of the device, not the document's.
        COneNodeIterator it(m_deviceNodeId);
        CLocalNode* device = it.GetNode();
        CTypeCheck::CPUTypeCheck kind(0);
        // Cleared first, so a device that is not found, or is of another kind, gets the two
        // columns and not the layout of the device before it.
        m_ipcLayout = false;
        if (device && m_deviceNodeId && CTypeCheck::IsPU_s(device->GetNodeType(), &kind))
            m_ipcLayout = device->GetNodeType() == CTypeCheck::CPUTypeCheck::GetZRIPCTypeValue();
        return SetRequestParamer();
    });
}

// Reads m_ipcLayout, so the layout has to be settled before this is called; the function given to
// OpenChannelPage does both in that order.
QString DeviceMonitorSpotImgQualityDlg::SetRequestParamer() const
{
    CXmlParse request;
    const QDomElement channel = BeginRequest(request);
    if (m_ipcLayout) {
        // Before channels, as the device expects it.
        QDomElement format = request.GetRootEment().ownerDocument().createElement(QStringLiteral("video_format"));
        request.GetRootEment().insertBefore(format, channel.parentNode());
    }
    AddEmpty(request, request.AddElement(channel, QStringLiteral("streams"), QString()), {"stream"});
    return EndRequest(request);
}

bool DeviceMonitorSpotImgQualityDlg::InitialParamer()
{
    // Shows or hides whole groups, so it has to come before the fill, which then hides single
    // controls again: the copy button, the sound choice, the custom rate or the sub column.
    showDvrOrIpcCtrl();
    if (m_ipcLayout)
        initialIpcParamer();
    else
        initialDvrParamer();
    HiddenWaitWnd();
    m_body->show();
    return true;
}

void DeviceMonitorSpotImgQualityDlg::showDvrOrIpcCtrl()
{
    for (const Column* c : {&m_main, &m_sub})
        for (QWidget* w : c->widgets())
            w->setVisible(!m_ipcLayout);
    m_copyToButton->setVisible(!m_ipcLayout);
    for (BEXLabel* l : m_ipcHeaderLabels)
        l->setVisible(m_ipcLayout);
    if (!m_ipcLayout)
        clearIpcCtrl();
}

void DeviceMonitorSpotImgQualityDlg::initialDvrParamer()
{
    layoutDvr();
    // Overrides what showDvrOrIpcCtrl set: even in this layout the button depends on the channel's
    // streams.
    m_copyToButton->setVisible(m_document.IsStreamSupportCopyToAll(m_channelIndex));
    m_streamInfos.clear();
    m_document.GetStreamInfoByChNum(m_channelIndex, m_streamInfos);
    for (auto& entry : m_streamInfos) {
        if (entry.first == CXmlParse::STREAM_MAIN)
            InitColumn(m_main, entry.first, entry.second);
        else if (entry.first == CXmlParse::STREAM_SUB)
            InitColumn(m_sub, entry.first, entry.second);
    }
    // With a single stream the sub column has nothing to edit and is hidden as a whole.
    if (m_streamInfos.size() == 1)
        ShowOrHiddenSubStream(false);
}

// Fills one column in order of dependence: the resolution comes first, because the caps and frame
// rates are taken from it, and the bit types come before the quality, whose enabled state needs
// the constant type's id. Except for the resolution, the slots run during the fill.
void DeviceMonitorSpotImgQualityDlg::InitColumn(Column& c, int key, _STREAM_INFO_& info)
{
    {
        // Without the blocker, filling would run the resolution slot. For the main stream that
        // slot can write the resolution into the document for all channels, although the user has
        // changed nothing.
        const QSignalBlocker blocker(c.resolution);
        c.resolution->clear();
        for (const auto& r : info.resolutions)
            c.resolution->addItem(r.name, r.id);
        c.resolution->setCurrentIndex(Find(c.resolution, info.resolution));
    }
    c.bitType->clear();
    for (const auto& mode : info.encodeModes) {
        // Modes other than these two are not offered. The ids are remembered because the device
        // numbers its modes itself, and later checks compare against them.
        if (mode.text == QLatin1String("vbr")) {
            c.bitType->addItem(Text("IDCS_DEVC_VARIABLE_STREAM"), mode.id);
            m_vbrTypeId = mode.id;
        } else if (mode.text == QLatin1String("cbr")) {
            c.bitType->addItem(Text("IDCS_DEVC_CONSTANT_STREAM"), mode.id);
            m_cbrTypeId = mode.id;
        }
        if (mode.id == info.encodeMode)
            c.bitType->setCurrentIndex(c.bitType->count() - 1);
    }
    const bool avType = info.streamType != CXmlParse::NODE_NOT_EXIST;
    c.avTypeLabel->setVisible(avType);
    c.avType->setVisible(avType);
    c.avType->clear();
    if (avType) {
        AddWords(c.avType, info.streamTypes, kStreamTypes, info.streamType.toInt());
    }
    c.quality->clear();
    AddWords(c.quality, info.qualities, kQualities, info.quality);
    c.bitType->setEnabled(!info.encodeModeReadOnly);
    const int resolution = Current(c.resolution);
    SetBitrateByRes(key, resolution, c.bitrate);
    // Gives -1 when the stored cap is not among the listed ones.
    c.bitrate->setCurrentIndex(Find(c.bitrate, info.bitrate));
    c.bitrateLabel->setVisible(!info.bitrateReadOnly);
    c.bitrate->setVisible(!info.bitrateReadOnly);
    // Suppose 512, 1024 and the custom entry are listed and the stored cap is 700. Nothing
    // matches, so the last entry, the custom one, is selected and the field below receives 700.
    const bool fallback = c.bitrate->currentIndex() < 0;
    if (fallback)
        c.bitrate->setCurrentIndex(c.bitrate->count() - 1);
    // Called outright because setCurrentIndex emits nothing when the index stays at -1, and the
    // custom field would then remain visible. It also writes the minimum into that field, so the
    // stored cap has to be set after it.
    StreamLimit(c, key, c.bitrate->currentIndex());
    if (fallback)
        c.customBitrate->setText(QString::number(info.bitrate));
    // Set again here because the bit type slot may have run during the fill, before the constant
    // type's id was known.
    c.quality->setEnabled(info.encodeMode != m_cbrTypeId);
    IdValueList rates;
    GetMaxRateByRes(key, resolution, rates);
    c.frameRate->clear();
    int n = 0;
    // Adds at most MAX_LIST_ENTRIES rates. If the resolution is unknown, `rates` is still empty
    // and the combo ends up empty.
    for (const auto& rate : rates) {
        if (n++ == MAX_LIST_ENTRIES)
            break;
        // Selected as it is added: the budget check sees the stored rate.
        c.frameRate->addItem(rate.text, rate.id);
        if (rate.id == info.rate)
            c.frameRate->setCurrentIndex(c.frameRate->count() - 1);
    }
}

void DeviceMonitorSpotImgQualityDlg::ClearColumn(Column& c)
{
    // Signals are blocked so that no slot works on a half-emptied column. Enabling undoes a
    // quality or bit type that the previous channel had locked.
    for (BEXComboBox* combo : {c.resolution, c.frameRate, c.bitType, c.quality, c.bitrate, c.avType}) {
        const QSignalBlocker blocker(combo);
        combo->clear();
        combo->setEnabled(true);
    }
    c.kbpsLabel->hide();
    c.customBitrate->hide();
    c.customBitrate->setText(QStringLiteral("0"));
}

void DeviceMonitorSpotImgQualityDlg::ShowOrHiddenSubStream(bool show)
{
    for (QWidget* w : m_sub.widgets())
        w->setVisible(show);
}

// An unknown stream leaves the combo as it was. An unknown resolution empties it, apart from the
// custom entry where that is supported. After a refill nothing is selected, and the caller has to
// choose.
void DeviceMonitorSpotImgQualityDlg::SetBitrateByRes(int streamKey, int resolutionId, BEXComboBox* combo)
{
    const auto stream = m_streamInfos.find(streamKey);
    if (stream == m_streamInfos.end())
        return;
    combo->clear();
    if (const _RESOLUTION_INFO_* r = ResolutionOf(stream->second, resolutionId))
        FillList(combo, r->bitrates);
    // The data -1 marks the custom entry. StreamLimit and GetConfigParamer recognise it by this
    // value, so a real cap must not use it.
    if (m_document.IsSupportCustomDefBitrate(m_channelIndex))
        combo->addItem(Text("IDCS_DEVC_CUSTOM"), -1);
    // Adding to an empty combo selects the first entry by itself; this takes that back, so a cap
    // that is not found shows up as -1.
    combo->setCurrentIndex(-1);
}

// On false `rates` is left untouched. The callers here ignore the result, pass in an empty list
// and go by whether it was filled.
bool DeviceMonitorSpotImgQualityDlg::GetMaxRateByRes(int streamKey, int resolutionId, IdValueList& rates) const
{
    const auto stream = m_streamInfos.find(streamKey);
    if (stream == m_streamInfos.end())
        return false;
    const _RESOLUTION_INFO_* r = ResolutionOf(stream->second, resolutionId);
    if (!r)
        return false;
    rates = r->rates;
    return true;
}

// Leaves min and max untouched when the stream, the resolution or its caps are missing, so callers
// set them to 0 beforehand.
void DeviceMonitorSpotImgQualityDlg::GetQualityMinMaxByRes(int streamKey, int resolutionId, int& min, int& max) const
{
    const auto stream = m_streamInfos.find(streamKey);
    if (stream == m_streamInfos.end())
        return;
    const _RESOLUTION_INFO_* r = ResolutionOf(stream->second, resolutionId);
    if (!r || r->bitrates.empty())
        return;
    bool first = true;
    for (const auto& entry : r->bitrates) {
        QString text = entry.text;
        // The number comes from the text, not from the id: "512kbps" and "2048kbps" give a range
        // of 512 to 2048. Text that is no number without its unit counts as 0.
        const int value = text.remove(QStringLiteral("kbps")).toInt();
        min = first ? value : std::min(min, value);
        max = first ? value : std::max(max, value);
        first = false;
    }
}

// Checks the main rate against the total for all channels and lowers it if it does not fit. The
// result is false even when lowering worked, so that slot_changeFrameRate tells the user about it.
bool DeviceMonitorSpotImgQualityDlg::AdjustMainFrameRate()
{
    if (!m_document.IsCalculationByTotalRate())
        return true;
    const std::vector<int> rates = m_document.GetCHsUseRates(m_channelCount);
    int used = 0;
    // The own channel is left out because its share is worked out below from what the page shows,
    // not from what the document holds.
    for (int ch = 0; ch < m_channelCount; ++ch)
        if (ch != m_channelIndex)
            used += rates[size_t(ch)];
    if (m_main.resolution->currentIndex() < 0)
        return true;
    const QString name = m_main.resolution->currentText();
    const int own = CXmlParse::GetCurrentUsedRate(Current(m_main.frameRate), name);
    const int total = m_document.GetCHsTotalRate();
    if (own + used <= total)
        return true;
    if (const int divisor = LoweringDivisor(name)) {
        // What the other channels leave. With 100 left and 1080P, 100 / 24 gives 4, so the largest
        // listed rate up to 4 is taken. If nothing is left or no rate is small enough, the
        // selection becomes empty, and Save then refuses.
        const int room = total - used;
        // A changed selection runs slot_changeFrameRate and so this check once more. Choosing the
        // same position again emits nothing, which ends the recursion.
        m_main.frameRate->setCurrentIndex(room < 0 ? -1 : LargestUpTo(m_main.frameRate, room / divisor));
    }
    return false;
}

// Keeps the positions of the cap and the frame rate, not their values, when the lists change. The
// third of five rates becomes the second when the new resolution has only two.
void DeviceMonitorSpotImgQualityDlg::RebuildForResolution(Column& c, int key, int resolutionId)
{
    const int cap = c.bitrate->currentIndex();
    SetBitrateByRes(key, resolutionId, c.bitrate);
    Reselect(c.bitrate, cap);
    // Read before clear(), which resets the index to -1.
    const int rate = c.frameRate->currentIndex();
    IdValueList rates;
    GetMaxRateByRes(key, resolutionId, rates);
    c.frameRate->clear();
    FillList(c.frameRate, rates);
    // If no rate was selected before, the one that filling made current stays. An empty list is
    // left without a selection.
    if (c.frameRate->count() > 0)
        c.frameRate->setCurrentIndex(rate < 0 ? c.frameRate->currentIndex() : std::min(rate, c.frameRate->count() - 1));
}

void DeviceMonitorSpotImgQualityDlg::slot_changeResolution(int nIndex)
{
    if (nIndex < 0)
        return;
    // The combo already shows the new resolution while the rate list is still the old one. The
    // rebuild at the end changes the rate combo, whose slot then checks again with the new list;
    // that is why the result can be ignored here.
    AdjustMainFrameRate();
    const int resolutionId = DataAt(m_main.resolution, nIndex);
    // Where all channels share one main resolution, the choice goes into the document for all of
    // them at once, without waiting for Save.
    if (m_document.IsAllCHOneResMain()) {
        for (int ch = 0; ch < m_channelCount; ++ch) {
            m_document.SetMainResByChNum(ch, resolutionId);
            // With no rate selected Current would give 0, and that would be written as the rate of
            // all the channels.
            if (m_main.frameRate->currentIndex() >= 0)
                m_document.SetCurRateByChNum(ch, CXmlParse::STREAM_MAIN, Current(m_main.frameRate));
        }
    }
    RebuildForResolution(m_main, CXmlParse::STREAM_MAIN, resolutionId);
}

void DeviceMonitorSpotImgQualityDlg::slot_changeSubResolution(int nIndex)
{
    // A sub rate and cap are chosen from the lists of the sub resolution they are saved with.
    if (nIndex >= 0)
        RebuildForResolution(m_sub, CXmlParse::STREAM_SUB, DataAt(m_sub.resolution, nIndex));
}

void DeviceMonitorSpotImgQualityDlg::slot_changeFrameRate(int)
{
    if (!AdjustMainFrameRate())
        Zanth_MessageBox::Error(Text("IDCS_DEVC_PROMPT_FRAME_OVERRUN"), this);
}

void DeviceMonitorSpotImgQualityDlg::slot_changeSubFrameRate(int nIndex)
{
    // Clearing the list fires this slot with -1, which must not reach the document as a rate of 0.
    if (nIndex < 0 || !m_document.IsAllCHSubUseSameRate())
        return;
    for (int ch = 0; ch < m_channelCount; ++ch)
        m_document.SetCurRateByChNum(ch, CXmlParse::STREAM_SUB, DataAt(m_sub.frameRate, nIndex));
}

void DeviceMonitorSpotImgQualityDlg::slot_changeBitType(int nIndex)
{
    // The picture quality can be chosen unless the bit type is the constant one, where the cap
    // governs the stream.
    m_main.quality->setEnabled(DataAt(m_main.bitType, nIndex) != m_cbrTypeId);
}

void DeviceMonitorSpotImgQualityDlg::slot_changeSubBitType(int nIndex)
{
    m_sub.quality->setEnabled(DataAt(m_sub.bitType, nIndex) != m_cbrTypeId);
}

// Shows the custom field for the custom entry and hides it for others, no selection included. When
// shown, it starts at the smallest listed cap, so a caller with a value of its own has to set it
// afterwards.
void DeviceMonitorSpotImgQualityDlg::StreamLimit(Column& c, int key, int nIndex)
{
    c.kbpsLabel->hide();
    c.customBitrate->hide();
    if (nIndex < 0 || DataAt(c.bitrate, nIndex) != -1)
        return;
    c.kbpsLabel->show();
    c.customBitrate->show();
    int min = 0;
    int max = 0;
    GetQualityMinMaxByRes(key, Current(c.resolution), min, max);
    c.customBitrate->setRange(min, max);
    c.customBitrate->setText(QString::number(min));
}

void DeviceMonitorSpotImgQualityDlg::slot_changeStreamLimit(int nIndex)
{
    StreamLimit(m_main, CXmlParse::STREAM_MAIN, nIndex);
}

void DeviceMonitorSpotImgQualityDlg::slot_changeSubStreamLimit(int nIndex)
{
    StreamLimit(m_sub, CXmlParse::STREAM_SUB, nIndex);
}

// Turns the typed cap into `bitrate`, held within the smallest and largest listed caps. Empty text
// is refused with a message and leaves `bitrate` as it was.
bool DeviceMonitorSpotImgQualityDlg::CustomBitrate(int key, int resolution, BEXComboBox* caps, BEXLineEdit* edit,
                                                   int& bitrate)
{
    const QString text = edit->text().trimmed();
    if (text.isEmpty()) {
        Zanth_MessageBox::Error(Text("IDCS_DEVC_CUSTOM_STREAM_VALUE_NOTNULL"), this);
        return false;
    }
    int min = 0;
    int max = 0;
    GetQualityMinMaxByRes(key, resolution, min, max);
    // With caps from 512 to 2048 listed, 100 becomes 512, 3000 becomes 2048 and 700 stays. Text
    // that toInt cannot read counts as 0 and so ends at the minimum.
    bitrate = std::max(min, std::min(text.toInt(), max));
    // A value at either limit has a listed entry as a rule; the combo then moves to that entry and
    // the custom field is no longer needed.
    if (bitrate == min || bitrate == max) {
        const int entry = Find(caps, bitrate);
        if (entry >= 0)
            caps->setCurrentIndex(entry);
        edit->clear();
        edit->hide();
    }
    return true;
}

// Reads both columns before it writes either, so a refused custom cap leaves the document as it
// was. Saving calls it for the own channel and copying for the targets, with the same values from
// the page.
bool DeviceMonitorSpotImgQualityDlg::GetConfigParamer(int channel)
{
    _STREAM_SAVE_INFO_ records[2];
    const Column* columns[2] = {&m_main, &m_sub};
    // There are two columns, so streams beyond the second are neither read nor written here.
    const size_t count = std::min<size_t>(m_streamInfos.size(), 2);
    for (size_t i = 0; i < count; ++i) {
        const Column& c = *columns[i];
        _STREAM_SAVE_INFO_& r = records[i];
        r.resolution = Current(c.resolution);
        r.frameRate = Current(c.frameRate);
        r.encodeMode = Current(c.bitType);
        r.quality = Current(c.quality);
        r.bitrate = Current(c.bitrate);
        r.streamType = Current(c.avType);
        // The custom entry's -1 is a marker and must not be stored; CustomBitrate replaces it with
        // the typed number.
        if (c.bitrate->currentIndex() >= 0 && r.bitrate == -1 &&
            !CustomBitrate(int(i), r.resolution, c.bitrate, c.customBitrate, r.bitrate))
            return false;
    }
    // Each record goes to the stream of its own index attribute.
    if (count > 1)
        m_document.SetStreamInfoByChNum(channel, m_streamInfos[1].index, records[1]);
    if (count > 0)
        m_document.SetStreamInfoByChNum(channel, m_streamInfos[0].index, records[0]);
    return true;
}

bool DeviceMonitorSpotImgQualityDlg::SaveConfigInfo()
{
    for (const auto& entry : m_streamInfos) {
        const int i = entry.first;
        const auto rows = m_ipcRowCombos.find(i);
        if (rows == m_ipcRowCombos.end())
            continue;
        const std::vector<BEXComboBox*>& row = rows->second;
        _STREAM_SAVE_INFO_ r;
        r.resolution = Current(row[IPC_RESOLUTION]);
        r.frameRate = Current(row[IPC_FRAME_RATE]);
        r.encodeMode = Current(row[IPC_BIT_TYPE]);
        // The fourth combo has two meanings: quality ids for the variable type, caps for the
        // constant one. The field that does not apply keeps the record's default.
        if (r.encodeMode == m_vbrTypeId)
            r.quality = Current(row[IPC_QUALITY]);
        else if (r.encodeMode == m_cbrTypeId)
            r.bitrate = Current(row[IPC_QUALITY]);
        // The table has no column for this value, so the reply's own goes back unchanged.
        r.streamType = entry.second.streamType.toInt();
        if (r.bitrate == -1 &&
            !CustomBitrate(i, r.resolution, row[IPC_QUALITY], m_ipcCustomBitrateEdits[size_t(i)], r.bitrate))
            return false;
        m_document.SetStreamInfoByChNum(m_channelIndex, entry.second.index, r);
    }
    return true;
}

// Any refusal returns before SaveDocument, so the page keeps its input for the user to correct.
void DeviceMonitorSpotImgQualityDlg::Save()
{
    if (m_ipcLayout) {
        if (!SaveConfigInfo())
            return;
    } else {
        // A rate of 0 is never written: the budget left none to choose.
        if (!m_streamInfos.empty() && m_main.frameRate->currentIndex() < 0) {
            Zanth_MessageBox::Error(Text("IDCS_DEVC_PROMPT_FRAME_OVERRUN"), this);
            return;
        }
        if (!GetConfigParamer(m_channelIndex))
            return;
    }
    SaveDocument();
}

void DeviceMonitorSpotImgQualityDlg::slot_apply()
{
    // Set before Save, so that the flag is in place when SaveDocument runs; slot_Enter does the
    // same with 1.
    m_closeAfterSave = 0;
    Save();
}

void DeviceMonitorSpotImgQualityDlg::slot_Enter()
{
    m_closeAfterSave = 1;
    Save();
}

void DeviceMonitorSpotImgQualityDlg::slot_copyTo()
{
    OpenCopyMenu(m_copyToWindow, m_copyToButton);
}

// Copies the page's streams to the ticked channels. Where the document counts by a total rate, the
// main frame rate is first lowered until all the receivers fit, and the copy is refused if no
// listed rate does.
void DeviceMonitorSpotImgQualityDlg::slot_getAlarmOut()
{
    std::list<DEVICE::_ALARM_OUT_ITEM_> items;
    m_copyToWindow->GetAlarmOut(items);
    if (m_document.IsCalculationByTotalRate()) {
        const std::vector<int> rates = m_document.GetCHsUseRates(m_channelCount);
        int used = 0;
        int unticked = 0;
        for (const auto& item : items) {
            // An unticked channel keeps its settings, so its present use is taken off the total.
            // The ticked ones are counted below with the copied rate instead.
            if (!item.bChecked) {
                // A channel beyond the counted ones has no place in `rates` and is asked for
                // singly.
                used += item.nIndex >= 0 && item.nIndex < m_channelCount ? rates[size_t(item.nIndex)]
                                                                         : m_document.GetCurCHUseRate(item.nIndex);
                ++unticked;
            }
        }
        // With 16 channels and 12 of them unticked, 4 receive the copy. The minimum of 1 keeps the
        // division below from dividing by 0.
        const int receivers = std::max(1, m_channelCount - unticked);
        const int remaining = m_document.GetCHsTotalRate() - used;
        const int factor = CopyFactor(m_main.resolution->currentText());
        int rate = Current(m_main.frameRate);
        // For example 1080P weighs 8, so a rate of 25 for 4 receivers needs 800. If 400 remain,
        // that is an overrun, and the rate becomes 400 / 32, which is 12.
        const bool overrun = rate * factor * receivers > remaining;
        if (overrun) {
            Zanth_MessageBox::Error(Text("IDCS_DEVC_PROMPT_FRAME_OVERRUN"), this);
            rate = remaining / (factor * receivers);
        }
        const int resolution = Current(m_main.resolution);
        const int ownLimit = m_document.GetCHMainMinLimitRate(m_channelIndex, resolution);
        int limit = ownLimit;
        for (const auto& item : items) {
            if (!item.bChecked)
                continue;
            // A channel the document lacks receives a copy of the own streams, and their limit; so
            // does one whose main stream lacks the resolution or its maximum rate.
            const bool held = !m_document.GetChannelNode(item.nIndex, QStringLiteral("channels"),
                                                         QStringLiteral("channel")).isNull();
            const int theirs = held ? m_document.GetCHMainMinLimitRate(item.nIndex, resolution) : 0;
            // The tightest limit among the receivers counts: with an own limit of 25 and another
            // channel's of 12, the copy may use at most 12.
            limit = std::min(limit, theirs > 0 ? theirs : ownLimit);
        }
        const int position = LargestUpTo(m_main.frameRate, std::min(rate, limit));
        if (position < 0) {
            // No listed rate fits: the copy is refused, and said so once.
            if (!overrun)
                Zanth_MessageBox::Error(Text("IDCS_DEVC_PROMPT_FRAME_OVERRUN"), this);
            return;
        }
        // Selected on the page, because GetConfigParamer reads the rate from this combo for the
        // channels that follow.
        m_main.frameRate->setCurrentIndex(position);
    }
    bool ok = true;
    // After one refusal `ok` stays false, so the remaining channels are skipped and the message is
    // not repeated for them.
    ApplyCopy(m_copyToWindow, [&](int channel) { ok = ok && GetConfigParamer(channel); });
}

void DeviceMonitorSpotImgQualityDlg::initialIpcParamer()
{
    // The old rows have to go first, because CreateCtrl numbers new rows by how many are already
    // there.
    clearIpcCtrl();
    m_streamInfos.clear();
    m_document.GetStreamInfoByChNum(m_channelIndex, m_streamInfos);
    m_qualityTexts.clear();
    // The quality names come from the first stream alone and are offered in all rows.
    if (!m_streamInfos.empty())
        for (const auto& q : m_streamInfos.begin()->second.qualities)
            if (const char* text = Lookup(kQualities, q.text))
                m_qualityTexts.insert({q.id, Text(text)});
    CreateCtrl();
    InitialCtrl();
    adjustIpcPos();
}

bool DeviceMonitorSpotImgQualityDlg::CreateCtrl()
{
    typedef void (QComboBox::*IndexSignal)(int);
    const IndexSignal changed = &QComboBox::currentIndexChanged;
    for (size_t n = 0; n < m_streamInfos.size(); ++n) {
        std::vector<BEXComboBox*> row;
        for (int column = 0; column < 4; ++column) {
            row.push_back(new BEXComboBox(m_body));
            // A widget added to a parent that is already visible stays hidden until it is shown
            // explicitly.
            row.back()->show();
        }
        connect(row[IPC_RESOLUTION], changed, this, &DeviceMonitorSpotImgQualityDlg::slot_changeIpcResolution);
        connect(row[IPC_BIT_TYPE], changed, this, &DeviceMonitorSpotImgQualityDlg::slot_changeIpcStreamType);
        connect(row[IPC_QUALITY], changed, this, &DeviceMonitorSpotImgQualityDlg::slot_changeIpcQuality);
        // Rows get the keys 0, 1, 2 and so on. InitialCtrl looks them up by the streams' keys, so
        // the two numberings have to agree.
        m_ipcRowCombos[int(m_ipcRowCombos.size())] = row;
        auto* label = new BEXLabel(QString::number(m_ipcRowLabels.size() + 1), m_body);
        label->setAlignment(Qt::AlignCenter);
        label->show();
        m_ipcRowLabels.push_back(label);
        auto* kbps = new BEXLabel(QStringLiteral("kbps"), m_body);
        kbps->hide();
        m_ipcKbpsLabels.push_back(kbps);
        auto* edit = new BEXLineEdit(m_body);
        // The validator merely limits typing to digits; the range is applied by CustomBitrate on
        // saving.
        edit->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("^([0-9])+$")), edit));
        edit->hide();
        m_ipcCustomBitrateEdits.push_back(edit);
    }
    return true;
}

void DeviceMonitorSpotImgQualityDlg::InitialCtrl()
{
    // A pass of its own for the bit types: the second loop fills the quality by comparing with the
    // two type ids, which have to be known by then.
    for (auto& entry : m_streamInfos) {
        BEXComboBox* types = m_ipcRowCombos[entry.first][IPC_BIT_TYPE];
        // The position of the entry added last. It is counted apart from the modes because those
        // other than vbr and cbr are not added.
        int added = -1;
        for (const auto& mode : entry.second.encodeModes) {
            if (mode.text == QLatin1String("vbr")) {
                types->addItem(Text("IDCS_DEVC_VARIABLE_STREAM"), mode.id);
                m_vbrTypeId = mode.id;
                ++added;
            } else if (mode.text == QLatin1String("cbr")) {
                types->addItem(Text("IDCS_DEVC_CONSTANT_STREAM"), mode.id);
                m_cbrTypeId = mode.id;
                ++added;
            }
            if (mode.id == entry.second.encodeMode)
                types->setCurrentIndex(added);
        }
    }
    for (auto& entry : m_streamInfos) {
        const std::vector<BEXComboBox*>& row = m_ipcRowCombos[entry.first];
        _STREAM_INFO_& stream = entry.second;
        int k = 0;
        for (const auto& r : stream.resolutions) {
            row[IPC_RESOLUTION]->addItem(r.name, r.id);
            if (r.id == stream.resolution) {
                row[IPC_RESOLUTION]->setCurrentIndex(k);
                // Refilled by hand, because the resolution slot does not run when the wanted entry
                // is already the current one. A stored rate that is not listed leaves the
                // selection that filling made.
                row[IPC_FRAME_RATE]->clear();
                FillList(row[IPC_FRAME_RATE], r.rates);
                const int rate = row[IPC_FRAME_RATE]->findData(stream.rate);
                if (rate >= 0)
                    row[IPC_FRAME_RATE]->setCurrentIndex(rate);
                InitialQuality(r.id, Current(row[IPC_BIT_TYPE]), stream, row[IPC_QUALITY]);
                // A stored cap outside the list selects the last entry, the custom one. That
                // change shows the field through slot_changeIpcQuality, and the stored number is
                // then written into it.
                if (row[IPC_QUALITY]->currentIndex() < 0) {
                    row[IPC_QUALITY]->setCurrentIndex(row[IPC_QUALITY]->count() - 1);
                    m_ipcCustomBitrateEdits[size_t(entry.first)]->setText(QString::number(stream.bitrate));
                }
            }
            ++k;
        }
    }
}

// Fills the fourth combo by bit type and selects the stored value. For the constant type a cap
// that is not listed leaves no selection, which InitialCtrl takes as a custom one. Any other type
// leaves the combo alone.
void DeviceMonitorSpotImgQualityDlg::InitialQuality(int resolutionId, int bitrateTypeId, _STREAM_INFO_& stream,
                                                    BEXComboBox* combo)
{
    if (bitrateTypeId == m_vbrTypeId) {
        SetQualityVBR(combo);
        const int at = Find(combo, stream.quality);
        if (at >= 0)
            combo->setCurrentIndex(at);
    } else if (bitrateTypeId == m_cbrTypeId) {
        for (const auto& r : stream.resolutions)
            if (r.id == resolutionId)
                SetQualityCBR(r, combo);
        // Dropping the selection first makes even the first entry count as a change, so that
        // slot_changeIpcQuality runs.
        combo->setCurrentIndex(-1);
        combo->setCurrentIndex(Find(combo, stream.bitrate));
    }
}

void DeviceMonitorSpotImgQualityDlg::SetQualityVBR(BEXComboBox* combo)
{
    combo->clear();
    for (const auto& q : m_qualityTexts)
        combo->addItem(q.second, q.first);
}

void DeviceMonitorSpotImgQualityDlg::SetQualityCBR(const _RESOLUTION_INFO_& resolution, BEXComboBox* combo)
{
    combo->clear();
    FillList(combo, resolution.bitrates);
    // Has to stay the last entry, since InitialCtrl selects it by its position.
    combo->addItem(Text("IDCS_DEVC_CUSTOM"), -1);
}

// Finds the row whose combo in this column sent the signal, so that one slot can serve all rows.
// The result is -1 when no row holds the sender.
int DeviceMonitorSpotImgQualityDlg::RowOf(QObject* sender, int column) const
{
    for (const auto& row : m_ipcRowCombos)
        if (row.second[size_t(column)] == sender)
            return row.first;
    return -1;
}

// Rebuilds the fourth combo after a change of bit type or resolution and selects its first entry;
// the earlier quality or cap is not carried over, since the new list may mean something else.
void DeviceMonitorSpotImgQualityDlg::RefillQuality(int row)
{
    const std::vector<BEXComboBox*>& combos = m_ipcRowCombos[row];
    const int type = Current(combos[IPC_BIT_TYPE]);
    const int resolution = Current(combos[IPC_RESOLUTION]);
    if (type == m_vbrTypeId) {
        SetQualityVBR(combos[IPC_QUALITY]);
        combos[IPC_QUALITY]->setCurrentIndex(0);
    } else if (type == m_cbrTypeId) {
        if (const _RESOLUTION_INFO_* r = ResolutionOf(m_streamInfos[row], resolution))
            SetQualityCBR(*r, combos[IPC_QUALITY]);
        combos[IPC_QUALITY]->setCurrentIndex(0);
    }
    m_ipcCustomBitrateEdits[size_t(row)]->hide();
    m_ipcKbpsLabels[size_t(row)]->hide();
}

void DeviceMonitorSpotImgQualityDlg::slot_changeIpcResolution(int nIndex)
{
    const int row = RowOf(sender(), IPC_RESOLUTION);
    if (row < 0)
        return;
    BEXComboBox* rates = m_ipcRowCombos[row][IPC_FRAME_RATE];
    IdValueList list;
    GetMaxRateByRes(row, DataAt(m_ipcRowCombos[row][IPC_RESOLUTION], nIndex), list);
    // Read before clear() resets it. The same position is kept in the new list, or the last one if
    // that is shorter, and no selection stays no selection.
    const int position = rates->currentIndex();
    rates->clear();
    FillList(rates, list);
    if (position >= 0 && rates->count() > 0)
        rates->setCurrentIndex(std::min(position, rates->count() - 1));
    else
        rates->setCurrentIndex(-1);
    // The caps belong to the resolution, so the fourth combo has to follow it as well.
    RefillQuality(row);
}

void DeviceMonitorSpotImgQualityDlg::slot_changeIpcStreamType(int)
{
    const int row = RowOf(sender(), IPC_BIT_TYPE);
    if (row >= 0)
        RefillQuality(row);
}

void DeviceMonitorSpotImgQualityDlg::slot_changeIpcQuality(int)
{
    const int row = RowOf(sender(), IPC_QUALITY);
    if (row < 0)
        return;
    const bool custom = m_ipcRowCombos[row][IPC_QUALITY]->currentIndex() >= 0 &&
                        Current(m_ipcRowCombos[row][IPC_QUALITY]) == -1;
    // Drops a number typed earlier, so that it does not reappear when the custom entry is chosen
    // again.
    if (!custom)
        m_ipcCustomBitrateEdits[size_t(row)]->clear();
    m_ipcCustomBitrateEdits[size_t(row)]->setVisible(custom);
    m_ipcKbpsLabels[size_t(row)]->setVisible(custom);
}

// Deletes the rows and then empties the containers, so that RowOf and adjustIpcPos find no dead
// pointers. It must not be called from a slot of one of these combos, because the sender would be
// destroyed while its signal is still running.
void DeviceMonitorSpotImgQualityDlg::clearIpcCtrl()
{
    for (auto& row : m_ipcRowCombos)
        for (BEXComboBox* combo : row.second)
            delete combo;
    for (BEXLabel* l : m_ipcRowLabels)
        delete l;
    for (BEXLabel* l : m_ipcKbpsLabels)
        delete l;
    for (BEXLineEdit* e : m_ipcCustomBitrateEdits)
        delete e;
    m_ipcRowCombos.clear();
    m_ipcRowLabels.clear();
    m_ipcKbpsLabels.clear();
    m_ipcCustomBitrateEdits.clear();
}

void DeviceMonitorSpotImgQualityDlg::layoutDvr()
{
    m_titleLabel->setGeometry(400, 10, 160, 24);
    m_titleLine->setGeometry(565, 22, 500, 1);
    int x = 400;
    for (Column* c : {&m_main, &m_sub}) {
        c->heading->setGeometry(x + 115, 45, 150, 24);
        // The two arrays go together by position, one row for each pair. In the sixth, at height
        // 255, the unit label stands beside the custom field, right below the caps at 220.
        QWidget* labels[] = {c->resolutionLabel, c->frameRateLabel, c->bitTypeLabel, c->qualityLabel,
                             c->bitrateLabel,    c->kbpsLabel,      c->avTypeLabel};
        QWidget* fields[] = {c->resolution, c->frameRate, c->bitType, c->quality,
                             c->bitrate,    c->customBitrate, c->avType};
        for (int row = 0; row < 7; ++row) {
            labels[row]->setGeometry(x, 80 + 35 * row, 110, 26);
            fields[row]->setGeometry(x + 115, 80 + 35 * row, 150, 26);
        }
        // Puts the main column at 400 and the sub column at 700.
        x += 300;
    }
    m_copyToButton->setGeometry(515, 335, 105, 32);
    m_applyButton->setGeometry(800, 400, 90, 32);
    cancelButton()->setGeometry(900, 400, 90, 32);
    okButton()->setGeometry(1000, 400, 90, 32);
}

void DeviceMonitorSpotImgQualityDlg::adjustIpcPos()
{
    m_titleLabel->setGeometry(400, 10, 160, 24);
    m_titleLine->setGeometry(565, 22, 500, 1);
    m_ipcHeaderLabels[0]->setGeometry(400, 65, 40, 25);
    for (int column = 0; column < 4; ++column)
        m_ipcHeaderLabels[column + 1]->setGeometry(450 + 155 * column, 65, 145, 25);
    // After the loop `top` lies just below the last row, and the buttons follow from it: two rows
    // end at 170, which puts the buttons at 280.
    int top = 100;
    for (size_t row = 0; row < m_ipcRowLabels.size(); ++row, top += 35) {
        m_ipcRowLabels[row]->setGeometry(400, top, 40, 25);
        for (int column = 0; column < 4; ++column)
            m_ipcRowCombos[int(row)][size_t(column)]->setGeometry(450 + 155 * column, top, 145, 25);
        m_ipcCustomBitrateEdits[row]->setGeometry(1075, top, 80, 25);
        m_ipcKbpsLabels[row]->setGeometry(1160, top, 40, 25);
    }
    m_applyButton->setGeometry(800, top + 110, 90, 32);
    cancelButton()->setGeometry(900, top + 110, 90, 32);
    okButton()->setGeometry(1000, top + 110, 90, 32);
}

void DeviceMonitorSpotImgQualityDlg::resizeEvent(QResizeEvent* event)
{
    DeviceMonitorSpotConfigBaseDlg::resizeEvent(event);
    // Works before a reply too: without rows adjustIpcPos just places the headers and buttons.
    if (m_ipcLayout)
        adjustIpcPos();
    else
        layoutDvr();
}
