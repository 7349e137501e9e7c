#include "imaging/dialogs/ImgPreviewDlg.h"

#include "framework/core/File.h"
#include "framework/core/Numeric.h"
#include "framework/window/DataExchange.h"
#include "imaging/codecs/Dib.h"
#include "imaging/store/PictureLoading.h"
#include "resources/ids/PictureIds.h"

#include <atomic>
#include <commctrl.h>

namespace
{
constexpr UINT kPreviewReadyMessage = WM_APP + 0x27;
// An open dialog never overwrites, so it has no overwrite prompt; it takes only a file that is there, so that a typed
// name that is not is refused in the dialog rather than after it has closed.
constexpr DWORD kDialogFlags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;

// The same in both languages.
constexpr const wchar_t* kUnknown = L"Unknown";
constexpr const wchar_t* kPixel = L"pixel";
} // namespace

// One selection's preview, shared by the dialog and the worker that makes it.
struct PreviewJob
{
    // What the worker found in the file.
    struct Facts
    {
        CDecodedPicture picture; // null when the bytes could not be decoded
        PictureType type = PictureType::Unknown;
        int64_t fileSize = 0;
        CSize size;
        int depth = 0; // bits a pixel; 0 for a metafile
    };

    CString path;
    HWND dialog = nullptr;
    CSize fit; // the preview's client size, which the decoder may reduce a JPEG to
    std::atomic<bool> cancelled = false;
    std::optional<Facts> facts; // the worker's, until it sets `isReady`; then the dialog's
    std::atomic<bool> isReady = false;
};

namespace
{
using PreviewFacts = PreviewJob::Facts;

const wchar_t* GetTypeName(PictureType type)
{
    switch (type)
    {
    case PictureType::Jpeg: return L"Jpeg";
    case PictureType::Gif: return L"Gif";
    case PictureType::Tiff: return L"Tiff";
    case PictureType::Png: return L"Png";
    case PictureType::Bmp: return L"Bmp";
    case PictureType::Wmf: return L"Wmf";
    case PictureType::Emf: return L"Emf";
    default: return kUnknown;
    }
}

// The size and depth of a decoded picture. A JPEG may have been decoded smaller, so its size is read from its header.
void DescribePicture(PreviewFacts& facts, HGLOBAL bytes)
{
    if (const CDib dib(facts.picture.Get()); dib)
    {
        facts.depth = dib.GetBitCount();
        facts.size = facts.type == PictureType::Jpeg ? GetPictureSize(bytes, PictureType::Jpeg) : dib.GetSize();
    }
    else if (const std::optional<MetafileDescriptor> metafile = GetMetafileDescriptor(facts.picture.Get()))
    {
        const CRect bounds(metafile->bounds);
        facts.size = {std::abs(bounds.Width()), std::abs(bounds.Height())};
    }
}

// Nothing for a file that cannot be read, whose content has no known form, or whose job was cancelled meanwhile.
std::optional<PreviewFacts> ReadFacts(const PreviewJob& job)
{
    const CGlobalMemory bytes = ReadFileToGlobal(job.path);
    if (!bytes || job.cancelled || !IsWindow(job.dialog))
        return std::nullopt;
    PreviewFacts facts;
    facts.type = GetPictureTypeOfData(bytes.Get());
    if (facts.type == PictureType::Unknown)
        return std::nullopt;
    facts.fileSize = static_cast<int64_t>(GlobalSize(bytes.Get()));
    facts.picture = DecodePicture(facts.type, bytes.Get(), job.fit).picture;
    DescribePicture(facts, bytes.Get());
    return facts;
}

// The worker. It only posts its result: the dialog's controls change on the dialog's own thread, and a dialog that
// has gone, or a job that was cancelled meanwhile, leaves the result to whichever side lets go of the job last.
void PreviewWorker(const std::shared_ptr<PreviewJob>& job)
{
    if (job->cancelled || !IsWindow(job->dialog))
        return;
    job->facts = ReadFacts(*job);
    if (!job->facts || job->cancelled)
        return;
    job->isReady.store(true, std::memory_order_release);
    PostMessageW(job->dialog, kPreviewReadyMessage, reinterpret_cast<WPARAM>(job.get()), 0);
}

CString FormatSize(const PreviewFacts& facts)
{
    return CString::Formatted(L"%i x %i %s", facts.size.cx, facts.size.cy, facts.depth ? kPixel : L"");
}

CString FormatDepth(int depth)
{
    return depth ? CString::Formatted(L"%i bits Color", depth) : CString(kUnknown);
}
} // namespace

BEGIN_MESSAGE_MAP(CImgPreviewDlg, CFileDialog)
    ON_MESSAGE(kPreviewReadyMessage, OnPreviewReady)
END_MESSAGE_MAP()

CImgPreviewDlg::CImgPreviewDlg(CString filter, CWindow parent)
    : CFileDialog(Mode::Open, {}, {}, kDialogFlags, std::move(filter), parent)
{
    SetTemplate(IDD_PICTURE_OPEN);
}

// Its worker may still be reading; it touches nothing of this object, but should not outlive its caller's wait.
CImgPreviewDlg::~CImgPreviewDlg()
{
    if (m_job)
        m_job->cancelled = true;
    m_worker.Wait();
}

bool CImgPreviewDlg::OnInitDialog()
{
    CFileDialog::OnInitDialog();
    m_preview.SubclassDlgItem(IDC_PICTURE_OPEN_PREVIEW, this);
    m_job.reset();
    return true;
}

void CImgPreviewDlg::DoDataExchange(CDataExchange& dx)
{
    DDX_Control(dx, IDC_PICTURE_OPEN_SIZE, m_sizeText);
    DDX_Control(dx, IDC_PICTURE_OPEN_TYPE, m_typeText);
    DDX_Control(dx, IDC_PICTURE_OPEN_DEPTH, m_depthText);
    DDX_Control(dx, IDC_PICTURE_OPEN_FILE_SIZE, m_fileSizeText);
}

// Only now has the system's dialog taken its final size, with room for the preview.
void CImgPreviewDlg::OnInitDone()
{
    GetParent().CenterWindow();
}

void CImgPreviewDlg::OnFileNameChange()
{
    // The wait lets the dialog work, so the selection may change meanwhile; the one that stands afterwards counts.
    WaitForPreview();
    const CString path = IsFileSelected() ? GetPathName() : CString();
    if (GetPictureTypeByName(path.View()) != PictureType::Unknown)
    {
        StartPreview(path);
        return;
    }
    m_preview.SetPicture({});
    ClearFacts();
}

// When a folder, or nothing, is selected, the system's dialog may still name the file that was selected before.
bool CImgPreviewDlg::IsFileSelected() const
{
    const HWND view = FindWindowExW(GetParent(), nullptr, L"SHELLDLL_DefView", nullptr);
    const HWND list = view ? FindWindowExW(view, nullptr, WC_LISTVIEWW, nullptr) : nullptr;
    if (!list)
        return true;
    const int item = ListView_GetNextItem(list, -1, LVNI_SELECTED);
    if (item < 0)
        return false;
    std::array<wchar_t, MAX_PATH> name{};
    ListView_GetItemText(list, item, 0, name.data(), CountOf(name));
    CString folder = GetFolderPath();
    if (!folder.IsEmpty() && folder.Last() != L'\\')
        folder += L'\\';
    return !FolderExists(folder + name.data());
}

void CImgPreviewDlg::StartPreview(const CString& path)
{
    ClearFacts();
    auto job = std::make_shared<PreviewJob>();
    job->path = path;
    job->dialog = m_hWnd;
    job->fit = m_preview.GetClientRect().Size();
    m_job = job;
    if (!m_worker.Start([job] { PreviewWorker(job); }))
        m_job.reset();
}

void CImgPreviewDlg::WaitForPreview()
{
    if (!m_worker.IsRunning())
        return;
    if (m_job)
        m_job->cancelled = true;
    m_worker.WaitPumpingMessages();
}

void CImgPreviewDlg::ClearFacts() const
{
    for (const CStatic* text : {&m_fileSizeText, &m_depthText, &m_typeText, &m_sizeText})
        text->SetWindowText(CString());
}

LRESULT CImgPreviewDlg::OnPreviewReady(WPARAM job, LPARAM)
{
    // A message of an earlier job may come late, even for a new job at the same address.
    if (!m_job || reinterpret_cast<WPARAM>(m_job.get()) != job || m_job->cancelled ||
        !m_job->isReady.exchange(false, std::memory_order_acquire))
        return FALSE;
    PreviewFacts& found = *m_job->facts;
    const bool decoded = static_cast<bool>(found.picture);
    m_preview.SetPicture(std::move(found.picture));
    m_fileSizeText.SetWindowText(CString::Formatted(L"%i bytes", SaturateTo<int>(found.fileSize)));
    m_typeText.SetWindowText(GetTypeName(found.type));
    // Nothing is known of the picture itself when it could not be decoded.
    m_depthText.SetWindowText(decoded ? FormatDepth(found.depth) : CString());
    m_sizeText.SetWindowText(decoded ? FormatSize(found) : CString());
    return TRUE;
}
