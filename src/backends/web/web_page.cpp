// SPDX-License-Identifier: MIT
// The web backend's reach into the page: the functions of the JavaScript
// library web/page_lib.js (linked with --js-library), each doing one thing
// to the page, the canvas, Web Audio or the file system; the browser's
// storage of the high scores is described there.
#include "backends/web/web_page.h"

#include <cstdlib>

extern "C" {
void qg_show_pixels(const void* pixels);
void qg_place_canvas(int x, int y, int w, int h);
void qg_draw();
void qg_stage_rect(int* out);
void qg_toggle_fullscreen();
void qg_wait(double ms);  // asynchronous (ASYNCIFY_IMPORTS in web/web.cmake)
void qg_wake();
void qg_report_state(int waiting, double keys);
void qg_report_asking(int what);
int qg_typing_in_page();
void qg_listen_pointer(int on);
void qg_listen_for_audio_unlock(int muted);
void qg_tone(int hz);
void qg_bell();
char* qg_address_options();  // malloc'ed, the caller frees it
void qg_console_message(const char* text);
void qg_below_picture(const char* kind, const char* text);
void qg_prepare_files(const char* folder, const char* names, const char* files);  // asynchronous
}

namespace platform::web {

void ShowPixels(const std::uint32_t* pixels) {
  qg_show_pixels(pixels);
  qg_draw();
}
void PlaceCanvas(int x, int y, int w, int h) {
  qg_place_canvas(x, y, w, h);
  qg_draw();
}
void StageRect(int& x, int& y, int& width, int& height) {
  int r[4] = {0, 0, 0, 0};
  qg_stage_rect(r);
  x = r[0];
  y = r[1];
  width = r[2];
  height = r[3];
}
void ToggleFullscreen() { qg_toggle_fullscreen(); }
void Wait(double ms) { qg_wait(ms); }
void Wake() { qg_wake(); }
void ReportState(bool waitingForKey, long keysReceived) {
  qg_report_state(waitingForKey ? 1 : 0, static_cast<double>(keysReceived));
}
void ReportAsking(int what) { qg_report_asking(what); }
void ListenToPointer(bool on) { qg_listen_pointer(on ? 1 : 0); }
bool TypingInPage() { return qg_typing_in_page() != 0; }
void ListenForAudioUnlock(bool muted) { qg_listen_for_audio_unlock(muted ? 1 : 0); }
void Tone(int hz) { qg_tone(hz); }
void Bell() { qg_bell(); }

std::string AddressOptions() {
  char* text = qg_address_options();
  if (!text) return {};
  std::string s(text);
  std::free(text);
  return s;
}

void ConsoleMessage(const std::string& text) { qg_console_message(text.c_str()); }

void ShowChallenges(const std::string& lines) { qg_below_picture("challenges", lines.c_str()); }
void ShowNotice(const std::string& text) { qg_below_picture("notice", text.c_str()); }
void ShowStats(const std::string& text) { qg_below_picture("stats", text.c_str()); }

void PrepareFiles(const std::string& folder, const std::string& files, const std::string& filesFolder) {
  qg_prepare_files(folder.c_str(), files.c_str(), filesFolder.c_str());
}

}  // namespace platform::web
