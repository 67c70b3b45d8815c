/* The start of the .eh_frame section: linked ahead of every other object
 * (the component's specs file names it as its start file). */
__attribute__((section(".eh_frame"), aligned(4), used)) const char pagemint_eh_frame_begin[] = {};
