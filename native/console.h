// The console: bytes printed through System.out and System.err. The host
// replaces the sink (its console line buffer); until then bytes go to stdout.
#pragma once

namespace vylo {

class Console {
 public:
  using Sink = void (*)(int byte);
  static void setSink(Sink sink) { sink_ = sink; }
  static void put(int byte) { sink_(byte); }

 private:
  static void toStdout(int byte);
  static Sink sink_;
};

}  // namespace vylo
