/* The end of the .eh_frame section: a zero length, where the unwinder stops
 * reading entries; linked after every other object (the component's specs
 * file names it as its end file). */
__attribute__((section(".eh_frame"), aligned(4), used)) const int pagemint_eh_frame_end[] = {0};
