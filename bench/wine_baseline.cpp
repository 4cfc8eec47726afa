// Does nothing: the baseline of the Windows program's start-up figure under
// Wine, where starting any program costs far more than natively. Linked as
// the program is (statically), so that only what the program does after its
// start shows in the ratio.
int main() { return 0; }
