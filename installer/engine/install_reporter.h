// What the install run shows and asks while it works. The run knows nothing
// of the window it reports to: the progress page implements this, and a
// test may record or answer in its place. Called on the run's thread.
#pragma once

// Answers of the retry question.
constexpr int RETRY_RETRY = 1;
constexpr int RETRY_IGNORE = 0;
constexpr int RETRY_QUIT = -1;

class CInstallReporter {
 public:
  virtual ~CInstallReporter() = default;

  // The upper line, what the run is doing ("Copying File").
  virtual void ShowAction(const char* text) = 0;
  // The lower line, what it works on (an entry's name, a folder).
  virtual void ShowStatus(const char* text) = 0;
  // The bar after step pos of total; called after every manifest entry.
  virtual void ShowProgress(int pos, int total) = 0;

  // The question after a shared DLL could not be copied. Returns
  // RETRY_RETRY, RETRY_IGNORE, or RETRY_QUIT for Quit and when the question
  // cannot be asked.
  virtual int AskRetry() = 0;
  // A yes/no question with the title "Warning". Returns 0 when the answer
  // is No, 1 for every other answer.
  virtual int AskToContinue(const char* question) = 0;
  // A message with the title "Warning" and an OK button.
  virtual void ShowWarning(const char* text) = 0;
  // The numbered fatal error; its quit request ends what runs modally on
  // the calling thread.
  virtual void ShowFatalError(int code) = 0;

  // Keeps target (a PATH_BUFFER_SIZE buffer) as the folder the next install
  // offers. Returns 1 kept, 0 not.
  virtual int StoreTargetFolder(const char* target) = 0;
};
