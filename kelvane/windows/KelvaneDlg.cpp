/*
 * The main panel: a skinned, non-activating, topmost dialog that slides in at the bottom right of
 * the work area, owns the IME service and shows its status. The service reports through posted
 * messages whose objects go through PostedObjects; WindowProc takes them back and applies them on
 * the window's thread. Timers drive the slide-in, a periodic system check that also re-adds a
 * missing tray icon, and saving the typing statistics. A settings change restarts the service.
 * OnDestroy stops the service before discarding its still-queued objects and saving the
 * statistics.
 */
#include "KelvaneDlg.h"

#include <algorithm>

#include "NameTables.h"
#include "PostedObjects.h"
#include "SettingsStore.h"
#include "TraceMessage.h"
#include "skivra/Skivra.h"

namespace {

// The frame is drawn in the online or offline colour. The offline grey is also the idle status
// line colour.
const COLORREF kOnlineColor = RGB(18, 169, 57);
const COLORREF kOfflineColor = RGB(180, 180, 180);
const COLORREF kRecognitionColor = RGB(0, 196, 51);

// Payload of WM_NETWORK_STATUS. CString keeps its own copy of the text, so the caller's pointer
// need not outlive the post.
struct NetworkStatus {
  int online;
  CString text;
};

// Payload of WM_TRANSLATE_STATUS. The mark holds at most two characters, built by
// SetTranslateStatus.
struct TranslateStatus {
  int on;
  CString mark;
};

// The work area excludes the taskbar. If the query fails, the rectangle stays all zero.
RECT WorkArea() {
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

}  // namespace

CKelvaneDlg::CKelvaneDlg(CWnd* parent)
    : CSkinDialog(IDD, parent),
      m_hIcon(LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME))),
      m_settingsFolder(GetAppDataFolder()) {}

CKelvaneDlg::~CKelvaneDlg() = default;

void CKelvaneDlg::DoDataExchange(CDataExchange* dx) {
  CSkinDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_SPECTRUM, m_spectrum);
  DDX_Control(dx, IDC_CLOSE_BUTTON, m_closeButton);
  DDX_Control(dx, IDC_MODE_BUTTON, m_modeButton);
  DDX_Control(dx, IDC_STATUS_LINE, m_statusLine);
  DDX_Control(dx, IDC_STATUS_TEXT, m_statusText);
  DDX_Control(dx, IDC_NETWORK_ICON, m_networkIcon);
  DDX_Control(dx, IDC_AI_ANIMATION, m_aiAnimate);
  DDX_Control(dx, IDC_RECOGNITION_BAR, m_recognitionBar);
  DDX_Control(dx, IDC_REPLY_LINE, m_replyLine);
}

BOOL CKelvaneDlg::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  // A failure is only reported and start-up goes on, so later statistics loads and saves in that
  // folder may fail.
  if (!CreateFolderPath(m_settingsFolder)) {
    TraceMessage(kTraceError, L"CIMEService Fail to access app data folder:%s",
                 m_settingsFolder.c_str());
    SkinMessageBox(L"无法访问应用目录：%s", m_settingsFolder.c_str());
  }
  SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
  SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
  // The panel counts as offline until the service posts a network status, so DrawFrame starts
  // grey.
  m_online = 0;

  ShowBtnClose(0);
  ShowBtnMaxSize(0);
  ShowBtnMinSize(0);
  ShowLogo(0);
  ShowTitle(0);
  EnableFullWindowDrag(1);
  ShowOnTaskBar(0);

  ShowTrayIcon(1);
  SetWindowText(kMainWindowTitle);
  // The settings tool's notice and the new taskbar's only, also when they run unelevated and
  // this program elevated.
  ChangeWindowMessageFilterEx(m_hWnd, WM_SETTINGS_CHANGED, MSGFLT_ALLOW, nullptr);
  ChangeWindowMessageFilterEx(m_hWnd, TaskbarCreatedMessage(), MSGFLT_ALLOW, nullptr);
  // The trace window has no owner and is moved to the screen origin, keeping its size.
  m_trace.Create(IDD_TRACE_DIALOG, nullptr);
  m_trace.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  TraceMessage(kTraceDebug, L"Start Trace");

  SetAttribute(AfxGetResourceHandle(), L"KELVANE_BG", nullptr);
  InitControls();
  ShowAIMode(0);
  Transparent(240, 240);
  m_statusIcon.Create(this);
  m_statusIcon.SetImage(AfxGetResourceHandle(), L"icon_imewidget_grey");
  m_statusIcon.Redraw();

  // The panel starts just past the work area's right edge; kSlideInTimer then moves it in.
  PlaceOutsideWorkArea();
  m_statusWindow = m_hWnd;
  SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
  SetTimer(kSlideInTimer, kSlideInMs);
  // StartService posts a first system check itself, before the periodic timer's first tick.
  StartService();
  SetTimer(kSystemCheckTimer, kSystemCheckMs);
  ShowShadow(1);
  // Loads the counts and starts the periodic save timer.
  LoadStatistics();
  // Shown here without activation, so the dialog code does not show (and activate) it.
  ShowWindow(SW_SHOWNOACTIVATE);
  // FALSE because no control was given the focus.
  return FALSE;
}

int CKelvaneDlg::OnCreate(LPCREATESTRUCTW create) {
  const int result = CSkinDialog::OnCreate(create);
  // Clicking the panel must leave the focus with the window that receives the text.
  ModifyStyleEx(0, WS_EX_NOACTIVATE | WS_EX_TOPMOST);
  return result;
}

LRESULT CKelvaneDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The taskbar message is registered at run time, so it cannot be a case label and is checked
  // before the switch.
  if (message == TaskbarCreatedMessage()) {
    OnTaskbarCreated();
    return 0;
  }
  switch (message) {
    case WM_TRAY_NOTIFY:
      OnTrayNotify(lParam);
      return 0;
    case WM_IME_RESULT_TEXT:
      // The lParam names the object posted with the message; it is applied only when Take hands it
      // back. wParam carries the character count.
      if (auto text = PostedObjects::Take<CString>(m_hWnd, message, lParam)) {
        OnResultText(wParam, *text);
      }
      return 0;
    case WM_IME_SESSION_BEGIN:
      OnSessionBegin();
      return 0;
    case WM_IME_SESSION_END:
      OnSessionEnd();
      return 0;
    case WM_IME_REPLY:
      if (auto text = PostedObjects::Take<CString>(m_hWnd, message, lParam)) OnReply(*text);
      return 0;
    case WM_SETTINGS_CHANGED:
      OnSettingsChanged();
      return 0;
    case WM_IME_AI_MODE:
      ShowAIMode(static_cast<int>(wParam));
      return 0;
    case WM_KELVANE_NOOP:
      return 0;
    case WM_KELVANE_KILL:
      OnKill();
      return 0;
    case WM_NETWORK_STATUS:
      if (auto status = PostedObjects::Take<NetworkStatus>(m_hWnd, message, lParam)) {
        ApplyNetworkStatus(status->online, status->text);
      }
      return 0;
    case WM_TRANSLATE_STATUS:
      if (auto status = PostedObjects::Take<TranslateStatus>(m_hWnd, message, lParam)) {
        ApplyTranslateStatus(status->on, status->mark);
      }
      return 0;
    case WM_QUERYDRAGICON:
      return reinterpret_cast<LRESULT>(m_hIcon);
    case WM_HELP:
      return TRUE;
    case WM_MOUSEACTIVATE:
      // Clicks must not activate the panel, so the focus stays in the window that receives the
      // text.
      return MA_NOACTIVATE;
  }
  return CSkinDialog::WindowProc(message, wParam, lParam);
}

void CKelvaneDlg::OnPaint() {
  if (!IsIconic()) {
    CSkinDialog::OnPaint();
    return;
  }
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(m_hWnd, &paint);
  CRect client;
  GetClientRect(client);
  // Centres the icon when minimized; the +1 rounds odd differences up.
  DrawIcon(dc, (client.Width() - GetSystemMetrics(SM_CXICON) + 1) / 2,
           (client.Height() - GetSystemMetrics(SM_CYICON) + 1) / 2, m_hIcon);
  EndPaint(m_hWnd, &paint);
}

void CKelvaneDlg::DrawFrame(HDC dc, const CRect&) {
  CRect client;
  GetClientRect(client);
  // One-pixel border on all four edges. The brush is made per paint and deleted afterwards.
  HBRUSH brush = CreateSolidBrush(m_online ? kOnlineColor : kOfflineColor);
  const RECT edges[] = {{client.left, client.top, client.right, client.top + 1},
                        {client.left, client.bottom - 1, client.right, client.bottom},
                        {client.left, client.top, client.left + 1, client.bottom},
                        {client.right - 1, client.top, client.right, client.bottom}};
  for (const RECT& edge : edges) FillRect(dc, &edge, brush);
  DeleteObject(brush);
}

BOOL CKelvaneDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case IDC_CLOSE_BUTTON:
      // Close only hides the panel; the process and the tray icon stay.
      ShowWindow(SW_HIDE);
      break;
    case IDC_MODE_BUTTON:
      ToggleAIMode();
      break;
    default:
      // Every other command id is treated as a tray command, then also passed to the base class.
      OnTrayCommand(LOWORD(wParam));
      break;
  }
  return CSkinDialog::OnCommand(wParam, lParam);
}

void CKelvaneDlg::ToggleAIMode() {
  if (m_service == nullptr) return;
  // A visible animation means AI mode, so the service is switched back to speech recognition.
  // Otherwise the microphone is closed before switching to AI. The new mode returns later through
  // WM_IME_AI_MODE.
  if (m_aiAnimate.IsWindowVisible()) {
    m_service->PostCommand(IME_SwitchSRMode);
  } else {
    m_service->PostCommand(IME_CloseMicDev);
    m_service->PostCommand(IME_SwitchAIMode);
  }
}

void CKelvaneDlg::OnTimer(UINT_PTR id) {
  switch (id) {
    case kSystemCheckTimer:
      if (m_service) m_service->PostCommand(IME_SystemCheck);
      // Retries the tray icon on every check while it is wanted but not shown.
      if (m_trayWanted && !m_trayShown) AddTrayIcon();
      break;
    case kTaskbarTimer:
      // One-shot timer: it is killed before it retries the tray icon.
      KillTimer(kTaskbarTimer);
      if (m_trayWanted && !m_trayShown) AddTrayIcon();
      break;
    case kSlideInTimer:
      if (SlideStep()) {
        const RECT area = WorkArea();
        CRect window;
        GetWindowRect(window);
        // Once the slide reaches the edge, the panel snaps to 10 px inside the right and bottom
        // edges of the work area.
        SetWindowPos(nullptr, area.right - window.Width() - 10, area.bottom - window.Height() - 10,
                     0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        KillTimer(kSlideInTimer);
      }
      break;
    case kStatisticsTimer:
      SaveStatistics();
      break;
  }
  CSkinDialog::OnTimer(id);
}

void CKelvaneDlg::PlaceOutsideWorkArea() {
  const RECT area = WorkArea();
  CRect window;
  GetWindowRect(window);
  SetWindowPos(nullptr, area.right + 10, area.bottom - window.Height() - 10, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool CKelvaneDlg::SlideStep() {
  const RECT area = WorkArea();
  CRect window;
  GetWindowRect(window);
  // Each step is a third of the remaining overhang plus 4 px, so the slide slows down but never
  // stalls. For a 330-px panel starting 10 px out, the overhang of 340 goes 223, 145, 93, 58, 35,
  // 20, 10, 3, and -2 ends it.
  const int step = (window.right - area.right) / 3 + 4;
  SetWindowPos(nullptr, window.left - step, window.top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return window.right - step <= area.right;
}

void CKelvaneDlg::OnWindowPosChanged(WINDOWPOS* pos) {
  // The status icon follows at (-9, -13) from the panel. Positions with zero height are skipped.
  if (m_statusIcon.GetSafeHwnd() && pos->cx >= 0 && pos->cy > 0) {
    m_statusIcon.SetWindowPos(nullptr, pos->x - 9, pos->y - 13, 0, 0,
                              SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  CSkinDialog::OnWindowPosChanged(pos);
}

void CKelvaneDlg::OnShowWindow(BOOL show, UINT status) {
  CSkinDialog::OnShowWindow(show, status);
  // The status icon is shown and hidden with the panel, without activation.
  if (m_statusIcon.GetSafeHwnd()) m_statusIcon.ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void CKelvaneDlg::ShowStatusLine(COLORREF color, const wchar_t* text) {
  m_statusLine.SetTextColor(color);
  m_statusLine.SetWindowText(text);
}

void CKelvaneDlg::OnResultText(WPARAM length, const CString& text) {
  ShowStatusLine(kRecognitionColor, text);
  // The count comes from wParam, not from the text's length.
  CountInput(static_cast<int>(length));
}

void CKelvaneDlg::OnSessionBegin() {
  m_recognitionBar.ShowWindow(SW_SHOWNOACTIVATE);
  m_recognitionBar.SetStep(0);
  m_recognitionBar.StartTimer();
  ShowStatusLine(kRecognitionColor, L"识别中...");
}

void CKelvaneDlg::OnSessionEnd() {
  m_recognitionBar.ShowWindow(SW_HIDE);
  m_recognitionBar.StopTimer();
  ShowStatusLine(kOfflineColor, L"Hello!");
}

void CKelvaneDlg::OnReply(const CString& text) { m_replyLine.SetWindowText(text); }

// Mode 0 shrinks the panel to 110 px and keeps its bottom edge. Mode 1 grows it to 520 px with the
// top no higher than 3: a bottom of 400 gives top 3, so the bottom moves to 523. Other modes
// change nothing.
void CKelvaneDlg::ShowAIMode(int mode) {
  CRect window;
  GetWindowRect(window);
  if (mode == 0) {
    m_aiAnimate.ShowWindow(SW_HIDE);
    m_aiAnimate.StopTimer();
    m_replyLine.ShowWindow(SW_HIDE);
    m_modeButton.SetButtonImage(IDB_MODE_BUTTON, AfxGetResourceHandle(), false, true);
    ResizePanel(window.right, window.bottom - 110, 110);
  } else if (mode == 1) {
    ShowWindow(SW_SHOWNOACTIVATE);
    const int top = std::max(3, static_cast<int>(window.bottom) - 520);
    ResizePanel(window.right, top, 520);
    m_aiAnimate.StartTimer();
    m_aiAnimate.ShowWindow(SW_SHOWNOACTIVATE);
    m_replyLine.ShowWindow(SW_SHOWNOACTIVATE);
    m_modeButton.SetButtonImage(IDB_MODE_BUTTON_AI, AfxGetResourceHandle(), false, true);
  }
}

void CKelvaneDlg::ResizePanel(int right, int top, int height) {
  // The right edge is kept and the width is fixed at 330.
  SetWindowPos(nullptr, right - 330, top, 330, height, SWP_NOZORDER | SWP_NOACTIVATE);
  LayoutControls();
  // The old client bits are kept on a resize: the frame's old edges would stay in them.
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void CKelvaneDlg::StartService() {
  // The hook m_serviceSetup, if set, configures the service before Start.
  m_service = std::make_unique<CIMEService>(this);
  m_service->SetSettingsFolder(m_settingsFolder);
  if (m_serviceSetup) m_serviceSetup(*m_service);
  m_service->Start();
  m_service->PostCommand(IME_SystemCheck);
}

void CKelvaneDlg::StopService() {
  if (m_service == nullptr) return;
  // Stop runs before the object is destroyed.
  m_service->Stop();
  m_service.reset();
}

void CKelvaneDlg::OnSettingsChanged() {
  // Stopping serves messages sent meanwhile; a change among them runs after this restart.
  if (m_restarting) {
    m_restartPending = true;
    return;
  }
  m_restarting = true;
  // Repeats as long as a change arrived while stopping, so the last change always gets its own
  // restart.
  do {
    m_restartPending = false;
    TraceMessage(kTraceInfo, L"检测到配置修改，正在重启服务...");
    KillTimer(kSystemCheckTimer);
    StopService();
    TraceMessage(kTraceInfo, L"服务已经停止，正在启动新服务...");
    StartService();
    SetTimer(kSystemCheckTimer, kSystemCheckMs);
  } while (m_restartPending);
  m_restarting = false;
}

void CKelvaneDlg::OnKill() {
  ShowTrayIcon(0);
  // Ends at once, without OnDestroy, so the tray icon is removed first.
  TerminateProcess(GetCurrentProcess(), 0);
}

void CKelvaneDlg::OnDestroy() {
  CSkinDialog::OnDestroy();
  // Cleared before the service stops, so status posts made while it stops no longer target this
  // window.
  m_statusWindow = nullptr;
  StopService();
  PostedObjects::Discard(m_hWnd);  // the service's messages still queued
  ShowTrayIcon(0);
  // Last save of the counts, after the service is stopped and can add no more input.
  SaveStatistics();
  m_trace.DestroyWindow();
}

BOOL CKelvaneDlg::LoadStatistics() {
  m_statistics.Load(m_settingsFolder);
  SetTimer(kStatisticsTimer, kStatisticsMs);
  return TRUE;
}

BOOL CKelvaneDlg::CountInput(int n) {
  m_statistics.CountInput(n);
  return TRUE;
}

void CKelvaneDlg::SaveStatistics() { m_statistics.Save(); }

void CKelvaneDlg::SetNetworkStatus(int online, const wchar_t* text) {
  // Called by the service and posted, so the change is applied later on the window's thread.
  PostedObjects::Post(m_statusWindow, WM_NETWORK_STATUS, 0,
                      std::make_unique<NetworkStatus>(NetworkStatus{online, text}));
}

void CKelvaneDlg::SetTranslateStatus(int on, const wchar_t* srcName, const wchar_t* dstName) {
  CString mark;
  if (on == 1) {
    // The mark is the first character of each name. Turning translation off gives an empty mark.
    if (srcName && srcName[0]) mark += srcName[0];
    if (dstName && dstName[0]) mark += dstName[0];
  }
  PostedObjects::Post(m_statusWindow, WM_TRANSLATE_STATUS, 0,
                      std::make_unique<TranslateStatus>(TranslateStatus{on, mark}));
}

void CKelvaneDlg::AddSamples(const unsigned char* bytes, unsigned long size) {
  m_spectrum.AddSamples(bytes, size);
}

void CKelvaneDlg::ApplyNetworkStatus(int online, const wchar_t* text) {
  m_online = online;
  m_statusText.SetWindowText(text);
  RefreshStatusIcons();
  // The tray icon is switched by modifying the existing entry held in m_tray.
  m_tray.hIcon = LoadIconW(AfxGetResourceHandle(),
                           MAKEINTRESOURCEW(online == 1 ? IDI_TRAY_ONLINE : IDI_TRAY_OFFLINE));
  Shell_NotifyIconW(NIM_MODIFY, &m_tray);
  // Repaints so the frame takes the new online colour.
  Invalidate();
}

void CKelvaneDlg::ApplyTranslateStatus(int on, const wchar_t* mark) {
  m_translate = on;
  m_statusIcon.SetWindowText(mark);
  RefreshStatusIcons();
}
