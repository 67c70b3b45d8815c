// The progress bar of the progress page: a navy bar inside frame 1016 with
// the percentage written over it in white.
#pragma once
#include "platform/ui.h"

// Draws the bar for pos of total into control 1016 of page. dc is a drawing
// context for control 1016 or null, in which case one is got and released
// here. Draws nothing while the bar's width in pixels, (W - 2) * pos / total,
// is 0. Callable from the worker thread as well as from the page's paint
// handler. Returns 1 when done (also when nothing had to be drawn), 0 when
// there is no page, total <= 0, control 1016 is missing or no drawing
// context can be had.
int PaintProgressBar(platform::Window page, platform::DrawingContext dc, int pos, int total);

// What the bar shows for pos of total: the right edge of its navy part
// (0 while nothing is drawn) and the percentage written over it.
struct ProgressBarLook {
  int fill;
  int percent;
  bool operator==(const ProgressBarLook& o) const { return fill == o.fill && percent == o.percent; }
};
ProgressBarLook ProgressBarLookAt(int barWidth, int pos, int total);

// For a thread that draws the bar of a page after every step: tells which
// steps change what the bar shows. Every other drawing would put the same
// pixels where they already are (a repaint of the page draws the bar anew
// by itself). The bar is measured once, when this is made.
class CProgressBarChanges {
 public:
  explicit CProgressBarChanges(platform::Window page);
  // Whether pos of total looks other than the position asked about last;
  // always true the first time and for a bar that could not be measured.
  bool Changes(int pos, int total);

 private:
  int m_width = 0;  // 0: not measured
  ProgressBarLook m_last{-1, -1};
};
