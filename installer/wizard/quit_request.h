// The wizard's quit request.
#pragma once

// Posts the quit request with code 0 on the calling thread: every modal run
// active on that thread ends, and then its message loop. On the
// user-interface thread it also cancels a page switch that was recorded but
// not yet run, so that no further page opens.
void RequestQuit();

// How many quit requests the calling thread has made, so that the page runs
// can tell whether one came since a given moment.
int QuitRequestCount();
