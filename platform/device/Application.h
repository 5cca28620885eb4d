#pragma once
// Settings of the running application that the game asks for and the front end honours.
namespace eng {

class Application {
 public:
  // Frames a second the window aims for; -1 leaves it to the front end (the window runs at 60,
  // the headless driver as fast as it can). Back to -1 on every reset.
  static int targetFrameRate;
};

}  // namespace eng
