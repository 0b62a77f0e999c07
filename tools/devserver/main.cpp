// devserver: the maker's servers on loopback, for development and tests. See README.md.
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <unistd.h>

#include "DevState.h"
#include "Listener.h"

namespace {

void Usage() {
    std::cerr << "usage: devserver --port N [--control-stdin] [--log] [--content DIR]\n"
                 "  --port N         listen on 127.0.0.1:N (0 picks a free port)\n"
                 "  --control-stdin  read \"refuse\", \"serve\" and \"quit\" lines from stdin; exit when stdin closes\n"
                 "  --log            one line per request (method, path, status) on stdout\n"
                 "  --content DIR    publish the downloadable content of DIR (files and their catalogues)\n"
                 "  --data DIR       publish the files of DIR as the data server's (privacy text, terms pages)\n";
}

// The controlling process (a test) owns stdin: when it goes away, so does the server.
void ReadCommands(devserver::Listener& listener) {
    // Holds the unfinished line between reads, as a read may end anywhere: "ref" followed by
    // "use\nserve\n" gives "refuse", then "serve".
    std::string pending;
    char chunk[256];
    for (;;) {
        ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
        // End of input and a read error both end the process here, without unwinding main, which
        // is still inside Run.
        if (n <= 0) _exit(0);
        pending.append(chunk, static_cast<size_t>(n));
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line == "refuse") listener.Refuse(0);
            else if (line == "serve") listener.Serve();
            else if (line == "quit") listener.Quit();
            else if (!line.empty()) std::cerr << "devserver: unknown command \"" << line << "\"\n";
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // -1 means no port was given, since 0 is a valid choice.
    int port = -1;
    bool controlStdin = false;
    bool logRequests = false;
    std::string contentDir, dataDir;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option that needs a value but comes last fails this test and falls through to the
        // usage text.
        if (arg == "--port" && i + 1 < argc) {
            char* end = nullptr;
            long value = std::strtol(argv[++i], &end, 10);
            // "80x" is rejected because parsing stops at the "x", and 70000 because it is above
            // the port range.
            if (*end != '\0' || value < 0 || value > 65535) {
                std::cerr << "devserver: bad port " << argv[i] << "\n";
                return 2;
            }
            port = static_cast<int>(value);
        } else if (arg == "--control-stdin") {
            controlStdin = true;
        } else if (arg == "--log") {
            logRequests = true;
        } else if (arg == "--content" && i + 1 < argc) {
            contentDir = argv[++i];
        } else if (arg == "--data" && i + 1 < argc) {
            dataDir = argv[++i];
        } else {
            Usage();
            return arg == "--help" ? 0 : 2;
        }
    }
    if (port < 0) {
        Usage();
        return 2;
    }
    // Writing to a connection the client has closed would otherwise kill the process with this
    // signal; ignored, it is just a failed write.
    std::signal(SIGPIPE, SIG_IGN);

    devserver::DevState state;
    // The folder setters take no lock, so both must run before Run starts the worker threads.
    state.SetContentFolder(contentDir);
    state.SetDataFolder(dataDir);
    devserver::Listener listener(state, port, logRequests);
    // Detached because the thread may still be blocked in read when Run returns, and joining it
    // would keep the process from exiting.
    if (controlStdin) std::thread(ReadCommands, std::ref(listener)).detach();
    return listener.Run();
}
