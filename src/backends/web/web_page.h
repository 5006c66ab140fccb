// SPDX-License-Identifier: MIT
// The browser page as the web backend sees it: small JavaScript functions
// (web/page_lib.js) for the canvas, the layout, Web Audio, full screen, the
// wait that lets the browser run, the page's address and its controls. Only
// in the WebAssembly build.
#pragma once

#include <cstdint>
#include <string>

namespace platform::web {

// Shows 640x350 pixels (RGBA bytes) on the canvas. The picture is kept at
// that size (the page's hidden canvas #picture) and drawn to the canvas at the size of the
// screen's own pixels: nearest-neighbour below twice the height; from there
// on blown up by whole factors and then smoothed down to the size, as the
// window does, so that every row keeps one height.
void ShowPixels(const std::uint32_t* pixels);
// Puts the canvas at x, y with size w by h (CSS pixels of the window) and
// draws the picture again.
void PlaceCanvas(int x, int y, int w, int h);
// The rectangle of the page the picture may fill (#stage), in CSS pixels of
// the window; it changes with the window and the page's controls.
void StageRect(int& x, int& y, int& width, int& height);
void ToggleFullscreen();

// Waits until ms milliseconds have passed (for ever when negative) or
// Wake() is called; the browser runs meanwhile.
void Wait(double ms);
void Wake();
// Tells the page whether the program waits for a key with nothing typed,
// and how many keys it has received: a test drives the page by these.
void ReportState(bool waitingForKey, long keysReceived);
// What the program asks for, so that the page can offer its phone controls:
// 0 nothing, 1 a line (a name), 2 a yes/no answer.
void ReportAsking(int what);

// The page's input: key presses from its own controls arrive through the
// exported qg_page_key, pointer events through qg_pointer (see
// web_backend.cpp); this starts or stops the pointer listeners. Whether the
// focus is in one of the page's fields or controls, whose keys are not the
// game's.
void ListenToPointer(bool on);
bool TypingInPage();

// Sound: the audio context starts inside the first user gesture that allows
// it (key up, pointer up, click, touch end); before that, tones and bells
// are silent. Muted (?mute, or the page's sound control) they are silent too.
void ListenForAudioUnlock(bool muted);
void Tone(int hz);
void Bell();

// The query of the page's address as lines "name=value" (or "name").
std::string AddressOptions();
void ConsoleMessage(const std::string& text);

// Below the picture, never on it (web/challenges.js): after a game, for each
// line "NAME<tab>CODE", a link that challenges others with that player's
// game and a button that copies it; or a notice (a code that is refused).
// The picture makes room above them.
void ShowChallenges(const std::string& lines);
void ShowNotice(const std::string& text);
// The players' record (the program's text), in a place of its own below them.
void ShowStats(const std::string& text);

// Mounts the browser's storage on folder, loads what it holds there, and
// writes each of the files named (separated by '\n'), which the page has
// fetched from beside it, into filesFolder; a file that could not be fetched
// is left missing (the page names it). A rename into folder stores it again
// (see web_page.cpp). The page's loading line gives way once this is done.
void PrepareFiles(const std::string& folder, const std::string& files, const std::string& filesFolder);


}  // namespace platform::web
