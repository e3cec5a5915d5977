/* The smallest library a host might load and unload again and again: it
 * registers nothing for exit. */
int SmallLibraryAnswer(void);

int SmallLibraryAnswer(void) { return 42; }
