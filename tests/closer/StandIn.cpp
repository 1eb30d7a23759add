// A program to be closed in the closing tests: idles for at most 30 s; "ignore-term" makes it deaf to SIGTERM.
#include <signal.h>
#include <unistd.h>

#include <cstring>

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "ignore-term") == 0) ::signal(SIGTERM, SIG_IGN);
  for (int i = 0; i < 300; ++i) ::usleep(100 * 1000);
  return 0;
}
