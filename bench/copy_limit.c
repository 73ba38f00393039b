/* The copy limit: the least work any program can do to leave a run's three
 * outputs where the designer leaves them. It copies the expected console
 * text to standard output and the expected report and tor file to their
 * names, through one 64 KiB buffer, opening each named file as the designer
 * does (read-write, created when missing, never truncated at the open) and
 * cutting it after its first record. A run of several designs exports each
 * to the same name, so with EXPORTS the tor file is opened, copied and
 * closed that many times, each export replacing the one before.
 *
 *   copy_limit CONSOLE REPORT REPORT_TARGET TOR TOR_TARGET [EXPORTS]
 *
 * Exit status 0 when every byte was written, 1 otherwise. */
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static char buffer[64 * 1024];

static int write_all(int fd, const char *bytes, size_t length) {
  while (length > 0) {
    const ssize_t n = write(fd, bytes, length);
    if (n <= 0) return 0;
    bytes += n;
    length -= (size_t)n;
  }
  return 1;
}

/* Copies `source` to `target`; with `cut`, the target is cut off after the
 * first record (the first line end) once that record is written. */
static int copy(const char *source, int target, int cut) {
  const int in = open(source, O_RDONLY);
  if (in < 0) return 0;
  for (;;) {
    const ssize_t n = read(in, buffer, sizeof buffer);
    if (n < 0) return 0;
    if (n == 0) break;
    size_t done = 0;
    if (cut) {
      const char *end = memchr(buffer, '\n', (size_t)n);
      if (end != NULL) {
        done = (size_t)(end - buffer) + 1;
        if (!write_all(target, buffer, done)) return 0;
        const off_t at = lseek(target, 0, SEEK_CUR);
        if (at >= 0 && ftruncate(target, at) != 0) return 0;
        cut = 0;
      }
    }
    if (!write_all(target, buffer + done, (size_t)n - done)) return 0;
  }
  close(in);
  return 1;
}

static int copy_to_name(const char *source, const char *name) {
  const int target = open(name, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (target < 0) return 0;
  const int copied = copy(source, target, 1);
  return close(target) == 0 && copied;
}

int main(int argc, char **argv) {
  if (argc != 6 && argc != 7) return 1;
  const long exports = argc == 7 ? strtol(argv[6], NULL, 10) : 1;
  if (exports < 1) return 1;
  if (!copy(argv[1], STDOUT_FILENO, 0)) return 1;
  if (!copy_to_name(argv[2], argv[3])) return 1;
  for (long i = 0; i < exports; ++i) {
    if (!copy_to_name(argv[4], argv[5])) return 1;
  }
  return 0;
}
