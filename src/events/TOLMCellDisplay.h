#pragma once

// Whatever shows the event marks of the days (the month grid): told to
// refill itself after the event list changed.
class TOLMCellDisplay {
 public:
  virtual ~TOLMCellDisplay() = default;
  virtual void setCellDisplay() = 0;
};
