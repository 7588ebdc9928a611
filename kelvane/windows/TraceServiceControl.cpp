/*
 * Trace text arrives either by a direct Trace call or as a heap string posted with WM_TRACE_LINE.
 * Trace drops lines above the level filter, stamps the rest with the clock's time, writes them to
 * the log file and appends them to the rich edit in link and plain runs. Each append posts an
 * SB_BOTTOM scroll, which WindowProc routes through ScrollToBottom so the horizontal position is
 * kept. The context menu is rebuilt for the current text and selection on each right click, and
 * its commands come back through OnCommand.
 */
#include "TraceServiceControl.h"

#include "PostedObjects.h"
#include "TraceFormat.h"
#include "TraceLinks.h"
#include "TraceMessage.h"
#include "mfc/AfxFile.h"
#include "mfc/AfxFileDialog.h"

namespace {

constexpr COLORREF kConsoleBackground = RGB(10, 10, 10);
// Room for the reset length plus one longest line: the default limit (32767) would cut
// lines off long before the console starts over.
constexpr long kConsoleTextLimit = 1 << 20;

SYSTEMTIME LocalNow() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return now;
}

UINT EnabledIf(bool enabled) { return enabled ? MF_ENABLED : MF_DISABLED | MF_GRAYED; }

}  // namespace

// The clock is the local time unless SetClock replaces it. yHeight is in twips, so 180 is a
// 9-point face.
CTraceServiceControl::CTraceServiceControl() : m_charFormat{}, m_clock(&LocalNow) {
  m_charFormat.cbSize = sizeof m_charFormat;
  m_charFormat.dwMask = CFM_SIZE | CFM_COLOR | CFM_FACE;
  m_charFormat.yHeight = 180;
  wcscpy(m_charFormat.szFaceName, L"宋体");
}

void CTraceServiceControl::PreSubclassWindow() {
  SetBackgroundColor(FALSE, kConsoleBackground);
  LimitText(kConsoleTextLimit);
}

LRESULT CTraceServiceControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TRACE_LINE) {
    // Take hands over ownership of the posted string, so it is freed when `text` goes out of
    // scope, even when Trace is not called.
    const TraceLine text = PostedObjects::Take<wchar_t, TraceLineDeleter>(m_hWnd, message, lParam);
    if (text) Trace(text.get(), static_cast<int>(wParam));
    return 0;
  }
  if (message == WM_VSCROLL && LOWORD(wParam) == SB_BOTTOM) return ScrollToBottom(wParam, lParam);
  // Strings still posted to this window when it goes are freed here, since they will never be
  // taken.
  if (message == WM_NCDESTROY) PostedObjects::Discard(m_hWnd);  // lines that came too late
  return CRichEditCtrl::WindowProc(message, wParam, lParam);
}

bool CTraceServiceControl::OpenLog(bool open, const wchar_t* folder) {
  // Asking for the state the log is already in does nothing and counts as success.
  if (open == m_log.IsOpen()) return true;
  if (!open) {
    m_log.Close();
    return true;
  }
  return m_log.Open(folder, m_clock());
}

bool CTraceServiceControl::Trace(const wchar_t* text, int level) {
  // With the default filter 4, a level-5 line is dropped and a level-4 line is shown. A filter of
  // -1 drops every line, and this still returns true.
  if (m_filter < 0 || level > m_filter) return true;
  if (text == nullptr) text = L"";
  const SYSTEMTIME now = m_clock();
  const CString stamp = FormatTraceStamp(now);
  m_charFormat.crTextColor = TraceLevelColor(level);
  m_log.WriteLine(now, stamp, TraceLevelLetter(level), text);

  CString line;
  line.Format(L"%s%s\n", stamp.GetString(), text);
  AppendText(line, m_charFormat);
  return true;
}

void CTraceServiceControl::AppendText(const CString& line, const CHARFORMAT2W& format) {
  // Past kResetLength (0x7FFFF characters) the whole text is cleared before the new line goes in.
  // kConsoleTextLimit (1 << 20) leaves room above that for one more line.
  if (GetTextLength() > kResetLength) SetWindowText(L"");
  for (const TraceTextRun& run : SplitLinkRuns(line.GetString())) {
    CHARFORMAT2W runFormat = format;
    runFormat.dwMask |= CFM_LINK;  // also clears a link inherited from the text before
    // Each run sets its own link effect, so a linked run never spreads into the plain text after
    // it.
    runFormat.dwEffects = run.link ? CFE_LINK : 0;
    const long end = GetTextLength();  // counts line ends twice: clamped to the real end
    SetSel(end, end);
    SetSelectionCharFormat(runFormat);
    ReplaceSel(run.text.c_str());
  }
  // Posted rather than sent, so the scroll runs after the current message and then passes through
  // ScrollToBottom.
  PostMessage(WM_VSCROLL, SB_BOTTOM, 0);
}

LRESULT CTraceServiceControl::ScrollToBottom(WPARAM wParam, LPARAM lParam) {
  // Some rich edits also scroll sideways to the end of the longest line here, which would hide
  // the start of every line: the horizontal position is kept.
  POINT before{};
  SendMessage(EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&before));
  const LRESULT result = CRichEditCtrl::WindowProc(WM_VSCROLL, wParam, lParam);
  POINT after{};
  SendMessage(EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&after));
  if (after.x != before.x) {
    after.x = before.x;
    SendMessage(EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&after));
  }
  return result;
}

void CTraceServiceControl::BuildContextMenu(CMenu& menu) const {
  long selStart = 0, selEnd = 0;
  GetSel(selStart, selEnd);
  const long length = GetTextLength();
  const bool hasText = length > 0;
  menu.CreatePopupMenu();
  menu.AppendMenu(EnabledIf(selEnd > selStart), ID_TRACE_COPY, L"复制(&C)\tCtrl+C");
  // Select all is disabled only when everything is already selected: for example, 10 characters
  // with 0 to 10 selected.
  menu.AppendMenu(EnabledIf(length > selEnd - selStart), ID_TRACE_SELECT_ALL, L"全选(&A)\tCtrl+A");
  menu.AppendMenu(EnabledIf(false), ID_TRACE_DELETE, L"删除(&D)");
  menu.AppendMenu(EnabledIf(hasText), ID_TRACE_CLEAR, L"清除信息");
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(EnabledIf(hasText), ID_TRACE_SAVE, L"保存信息...");
}

void CTraceServiceControl::OnRButtonDown(UINT flags, CPoint point) {
  ClientToScreen(&point);
  CMenu menu;
  BuildContextMenu(menu);
  menu.TrackPopupMenu(flags, point.x, point.y, this);
}

BOOL CTraceServiceControl::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case ID_TRACE_COPY:
      SendMessage(WM_COPY);
      return TRUE;
    case ID_TRACE_SELECT_ALL:
      SetSel(0, GetTextLength());
      return TRUE;
    case ID_TRACE_CLEAR:
      SetWindowText(L"");
      return TRUE;
    case ID_TRACE_SAVE:
      SaveWithDialog();
      return TRUE;
  }
  return CRichEditCtrl::OnCommand(wParam, lParam);
}

void CTraceServiceControl::SaveWithDialog() {
  // The current directory stays the program's folder, the speech SDK's work folder.
  CFileDialog dialog(FALSE, L"*.txt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR,
                     L"信息|*.txt||", this);
  if (dialog.DoModal() != IDOK) return;
  const CString path = dialog.GetPathName();
  if (!SaveText(path)) TraceMessage(kTraceError, L"CTraceServiceControl Fail to save %s", path.GetString());
}

// The file is created anew or truncated before the raw UTF-16 characters are written.
bool CTraceServiceControl::SaveText(const wchar_t* path) const {
  CString text;
  GetWindowText(text);
  CFile file;
  return file.Open(path, CFile::modeCreate | CFile::modeWrite) &&
         file.Write(text.GetString(), static_cast<UINT>(text.GetLength() * sizeof(wchar_t)));
}
