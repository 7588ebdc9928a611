// The rich edit's paste of a large formatted text beside the engine's own paste of it:
//   rich_paste_bench.exe [rounds] [single|multi]
// The text: 300,000 letters in formatted runs (2.0 MB of RTF), pasted into an empty rich edit,
// single-line (as the noise field) and multi-line, neither wrapping. The edit's paste
// (WM_PASTE through the control: the engine's paste, then the cut at the maximum length) and
// the engine's own paste (WM_PASTE straight to the text services, no cut) each get a fresh
// edit. The rounds are interleaved, so load on the machine falls on both alike. Printed:
// seconds and the ratio of the edit's paste to the engine's, min / median / max over the rounds.
#include <windows.h>
#include <richedit.h>
#include <textserv.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "layout/Box.h"
#include "resources/GlobalManager.h"
#include "widgets/edit/RichEdit.h"
#include "widgets/edit/TextHost.h"
#include "window/Window.h"

namespace {

constexpr int kLetters = 300000;

// Runs of three letters, each with its own colour, size and emphasis.
std::string FormattedText(std::wstring* plain) {
  std::string rtf =
      "{\\rtf1\\ansi{\\fonttbl\\f0 Arial;\\f1 Courier New;}"
      "{\\colortbl;\\red200\\green0\\blue0;\\red0\\green0\\blue200;}\\f0 ";
  const char* const styles[] = {"{\\b\\cf1\\fs22\\f1 ", "{\\i\\cf2\\fs18\\f0 ",
                                "{\\ul\\cf1\\fs24\\f1 ", "{\\b\\i\\cf2\\fs20 "};
  for (int letter = 0; letter < kLetters; letter += 3) {
    rtf += styles[(letter / 3) % 4];
    for (int i = 0; i < 3; ++i) {
      const char ch = static_cast<char>('a' + (letter + i) % 26);
      rtf += ch;
      *plain += static_cast<wchar_t>(ch);
    }
    rtf += "}";
  }
  return rtf + "}";
}

void PutOnClipboard(const std::string& rtf, const std::wstring& plain) {
  if (!ui::RichEdit::SetClipboardText(plain) || !OpenClipboard(nullptr)) {
    std::fprintf(stderr, "no clipboard\n");
    std::exit(1);
  }
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, rtf.size() + 1);
  memcpy(GlobalLock(block), rtf.c_str(), rtf.size() + 1);
  GlobalUnlock(block);
  SetClipboardData(RegisterClipboardFormatW(CF_RTF), block);
  CloseClipboard();
}

// One paste into a fresh rich edit: seconds, and the text's length after it.
double PasteOnce(bool multiline, bool through_control, int* length) {
  ui::Window window;
  auto* root = new ui::Box();
  auto* edit = new ui::RichEdit();
  root->Add(edit);
  edit->SetAttribute(L"rich", L"true");
  // No word wrap: Wine's engine wraps in about quadratic time.
  edit->SetAttribute(L"autohscroll", L"true");
  if (!multiline) edit->SetAttribute(L"multiline", L"false");
  window.AttachRoot(root);
  edit->SetPos(RECT{0, 0, 200, 100});
  if (!edit->GetHost()) {
    std::fprintf(stderr, "no text services\n");
    std::exit(1);
  }
  const auto start = std::chrono::steady_clock::now();
  if (through_control) {
    edit->TxSendMessage(WM_PASTE, 0, 0, nullptr);
  } else {
    LRESULT ignored = 0;
    edit->GetHost()->GetTextServices()->TxSendMessage(WM_PASTE, 0, 0, &ignored);
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  *length = static_cast<int>(edit->GetText().size());
  return took.count();
}

struct Spread {
  double min, median, max;
};

Spread SpreadOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return {values.front(), values[values.size() / 2], values.back()};
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int rounds = argc > 1 ? std::max(1, _wtoi(argv[1])) : 3;
  const std::wstring only = argc > 2 ? argv[2] : L"";
  ui::GlobalManager::Startup(L"", nullptr, L"", L"");
  std::wstring plain;
  const std::string rtf = FormattedText(&plain);
  PutOnClipboard(rtf, plain);
  std::printf("%d letters, %zu bytes of RTF, %d rounds\n", kLetters, rtf.size(), rounds);
  std::fflush(stdout);
  for (bool multiline : {false, true}) {
    const char* kind = multiline ? "multi-line" : "single-line";
    if (!only.empty() && only != (multiline ? L"multi" : L"single")) continue;
    std::vector<double> control, engine, ratio;
    for (int round = 0; round < rounds; ++round) {
      int control_length = 0, engine_length = 0;
      control.push_back(PasteOnce(multiline, true, &control_length));
      engine.push_back(PasteOnce(multiline, false, &engine_length));
      ratio.push_back(control.back() / engine.back());
      std::printf("%s round %d: edit's paste %.2f s (%d characters), engine's own %.2f s (%d)\n",
                  kind, round + 1, control.back(), control_length, engine.back(), engine_length);
      std::fflush(stdout);
    }
    for (const auto& row : {std::make_pair("edit's paste, s", SpreadOf(control)),
                            std::make_pair("engine's own paste, s", SpreadOf(engine)),
                            std::make_pair("ratio edit / engine", SpreadOf(ratio))}) {
      std::printf("%s %s: min %.2f median %.2f max %.2f\n", kind, row.first, row.second.min,
                  row.second.median, row.second.max);
    }
    std::fflush(stdout);
  }
  ui::GlobalManager::Shutdown();
  return 0;
}
