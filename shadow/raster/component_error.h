// The one exception type of the shadow component. It carries the message
// text only ("Class::Operation()\n\nReason\n"); the compute methods of the
// shadower object catch it and answer E_FAIL, nothing ever displays it.
#pragma once
#include <exception>

class CComponentError : public std::exception {
 public:
  // message must be a string literal (or otherwise outlive the error): the
  // error is raised when memory may be short, so it copies nothing.
  explicit CComponentError(const char* message) noexcept : m_message(message) {}

  virtual const char* Message() const noexcept { return m_message; }
  const char* what() const noexcept override { return m_message; }

 private:
  const char* m_message;
};
