// The browser page as the web backend sees it: small JavaScript functions
// for the canvas, the layout, Web Audio, full screen, the wait that lets the
// browser run, and the page's address. Only in the WebAssembly build.
#pragma once

#include <cstdint>
#include <string>

namespace platform::web {

// Shows 640x350 pixels (RGBA bytes) on the canvas. The picture is kept at
// that size (Module.qgPicture) and drawn to the canvas at the size of the
// screen's own pixels: nearest-neighbour below twice the height; from there
// on blown up by whole factors and then smoothed down to the size, as the
// window does, so that every row keeps one height.
void ShowPixels(const std::uint32_t* pixels);
// Puts the canvas at x, y with size w by h (CSS pixels of the window) and
// draws the picture again.
void PlaceCanvas(int x, int y, int w, int h);
void WindowSize(int& width, int& height);
void ToggleFullscreen();

// Waits until ms milliseconds have passed (for ever when negative) or
// Wake() is called; the browser runs meanwhile.
void Wait(double ms);
void Wake();
// Tells the page whether the program waits for a key with nothing typed,
// and how many keys it has received: a test drives the page by these.
void ReportState(bool waitingForKey, long keysReceived);

// Sound: starts the audio context (allowed only in a key or click handler);
// before that, tones and bells are silent.
void UnlockAudio();
void Tone(int hz);
void Bell();

// The query of the page's address as lines "name=value" (or "name").
std::string AddressOptions();
void ConsoleMessage(const std::string& text);

// Mounts the browser's storage on folder, loads what it holds there, and
// fetches each of the files named (separated by '\n') from beside the page
// into files; a file that cannot be fetched is left missing. A rename into
// folder stores it again (see web_page.cpp).
void PrepareFiles(const std::string& folder, const std::string& files, const std::string& filesFolder);

}  // namespace platform::web
