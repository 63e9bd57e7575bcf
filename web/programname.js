// Emscripten calls the program "./this.program" unless told otherwise, and Qt takes the
// application's name, which titles its message boxes, from that: the name it has everywhere.
Module["thisProgram"] = "tavelin2_P";
