// The program: for now it only starts and exits. The command line, the
// batch mode and the streamed command server arrive on top of this.
int main() { return 0; }
