/*
 * Starts the tavcalc program as a separate process with --plot and checks its exit status, its
 * error text and the file it leaves. Each test has its own scratch directory, which serves as
 * working directory, home and settings folder, so relative output names land there and the user's
 * own settings play no part. The expected pictures come from a plot window built inside the test
 * process with the same equations and settings: its saved bitmap is compared byte for byte, its
 * painted image pixel for pixel. Refusals are checked against the complete message.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "grapher/GraphViewDlg.h"
#include "platform/ScriptedHost.h"
#include "profile/MemoryProfile.h"

namespace {

struct Outcome {
    // -1 stands for a process that did not end normally, so it can't be mistaken for an expected
    // status of 0, 1 or 2.
    int status = -1;
    QString err;
};

// tavcalc with settings of its own (none stored: the defaults) in a scratch directory.
class PlotCommand : public testing::Test {
protected:
    // withRuntimeDir false: as on a machine without XDG_RUNTIME_DIR.
    Outcome Run(const QStringList& args, bool withRuntimeDir = true) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", m_dir.filePath("config"));
        env.insert("HOME", m_dir.path());
        env.insert("XDG_RUNTIME_DIR", m_dir.path());
        if (!withRuntimeDir) {
            env.remove("XDG_RUNTIME_DIR");
        }
        // Without this the child would inherit a platform set for the test process, such as
        // offscreen; it has to manage with none given.
        env.remove("QT_QPA_PLATFORM");
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(m_dir.path());
        p.start(TAVCALC_PATH, args);
        // False after 60 seconds or if the program could not be started; the test then goes on and
        // reports the status as well.
        EXPECT_TRUE(p.waitForFinished(60000));
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromLocal8Bit(p.readAllStandardError())};
    }
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    // A file that can't be opened gives an empty array, so a comparison of two contents needs a
    // separate check that there is something in them.
    static QByteArray Content(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The plot window for the same equations, opened as the grapher opens it.
    std::unique_ptr<CGraphViewDlg> View(const QStringList& equations, GraphRanges window, int angle,
                                        bool grid, bool line, bool coordinates) {
        // Equations, angle, ranges and flags go into the model before Open, so the window opens
        // with the finished plot settings.
        auto view = std::make_unique<CGraphViewDlg>(m_profile, m_host, CLogicalScreen(2));
        for (int k = 0; k < equations.size(); ++k) {
            CFormulaEngine f;
            f.Parse(equations[k].toStdString());
            EXPECT_EQ(f.ResultText(), "");
            view->m_model.AddEquation(CGraphModel::TitlePrefix(k) + equations[k].toStdString(), f);
        }
        view->m_model.SetAngleMode(angle);
        view->m_model.SetGivenRanges(window);
        view->m_model.SetGrid(grid);
        view->m_model.SetLine(line);
        view->m_model.SetCoordinates(coordinates);
        view->Open();
        return view;
    }

    QTemporaryDir m_dir;
    CMemoryProfile m_profile;
    CScriptedHost m_host;
};

// The options are the command line's way of saying what window, angle and the three flags say to
// the plot window. Both halves of a case must be changed together, or the two pictures differ for
// a reason that isn't a defect.
struct SameCase {
    const char* name;
    QStringList equations;
    QStringList options;
    GraphRanges window;
    int angle;
    bool grid, line, coordinates;
};

TEST_F(PlotCommand, TheBitmapIsWhatSaveGraphWrites) {
    const SameCase kCases[] = {
        {"three curves, the default window",
         {"x^2/10", "sin(x*30)", "1/x"},
         {},
         {},
         1,
         true,
         true,
         true},
        {"radians in a window of its own, no grid",
         {"sin x"},
         {"--angle", "rad", "--window", "-6.3,6.3,-1.5,1.5", "--no-grid"},
         {-6.3, 6.3, -1.5, 1.5},
         2,
         false,
         true,
         true},
        {"points only, no labels, no axes",
         {" sqrt x", "12-x^2"},
         {"--no-line", "--no-coordinates", "--window=0.5,10,0.5,10"},
         {0.5, 10, 0.5, 10},
         1,
         true,
         false,
         false},
    };
    for (const SameCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // The plot window gets the equations without outer blanks while the command gets them as
        // written. The case " sqrt x" therefore passes only if the command trims its equations
        // too.
        QStringList trimmed;
        for (const QString& e : c.equations) {
            trimmed << e.trimmed();
        }
        auto view = View(trimmed, c.window, c.angle, c.grid, c.line, c.coordinates);
        // The file name is queued before the press, because the save command asks the host for it
        // while the press is being handled.
        m_host.m_fileNames.push_back(Path("saved.bmp"));
        CScriptedHost::Press(*view, CGraphViewDlg::kSaveGraph);

        const Outcome o = Run(QStringList{"--plot"} + c.equations + c.options +
                              QStringList{"--output", "drawn.bmp"});
        EXPECT_EQ(o.status, 0) << o.err.toStdString();
        EXPECT_EQ(o.err, "");
        const QByteArray drawn = Content(Path("drawn.bmp"));
        // The exact size also rules out that the next line compares two empty arrays from
        // unreadable files.
        EXPECT_EQ(drawn.size(), 21238);
        EXPECT_TRUE(drawn == Content(Path("saved.bmp")));
    }
}

TEST_F(PlotCommand, APngIsThePictureAtTheRequestedScale) {
    auto view = View({"x", "0-x"}, {}, 1, true, true, true);
    // Scale 1 is run without --scale and so tests the default; scale 3 must give 702 x 528 pixels.
    // The capital .PNG shows that the case of the ending doesn't matter.
    for (int scale : {1, 3}) {
        QStringList args{"--plot", "x", "0-x", "--output", "graph.PNG"};
        if (scale != 1) {
            args << "--scale" << QString::number(scale);
        }
        const Outcome o = Run(args);
        ASSERT_EQ(o.status, 0) << o.err.toStdString();
        const QImage image(Path("graph.PNG"), "PNG");
        ASSERT_EQ(image.size(), QSize(234 * scale, 176 * scale));
        const QImage painted = view->RenderGraphImageOf(scale);
        // The loaded file may use another pixel format than the painted image, and images of
        // different formats don't compare as equal, hence the conversion.
        EXPECT_TRUE(image.convertToFormat(painted.format()) == painted) << scale;
    }
}

struct ErrorCase {
    const char* name;
    QStringList args;
    int status;
    const char* message;
};

TEST_F(PlotCommand, RefusalsWriteNothing) {
    const char* const kUsage = "\nTry 'tavcalc --help' for more information.\n";
    // Status 1 goes with equations and windows that can't be plotted, status 2 with a wrong
    // command line. In the overflow case both bounds are valid doubles, but their distance of
    // 2e308 is above the largest one, about 1.8e308.
    const ErrorCase kCases[] = {
        {"an equation that does not parse",
         {"x", "sin(x*)+1", "--output", "g.bmp"},
         1,
         "tavcalc: sin(x... : Expression error.\n"},
        {"an equation without x",
         {"1+2", "--output", "g.bmp"},
         1,
         "tavcalc: 1+2 : Argument error : Missing variable X\n"},
        {"a blank equation", {"  ", "--output", "g.bmp"}, 1, "tavcalc: Equation is null.\n"},
        {"X min equal to X max",
         {"x", "--window", "5,5,-1,1", "--output", "g.png"},
         1,
         "tavcalc: The maximum value of X should be bigger than the minimum value of X.\n"},
        {"Y min above Y max",
         {"x", "--window", "-1,1,2,1", "--output", "g.bmp"},
         1,
         "tavcalc: The maximum value of Y should be bigger than the minimum value of Y.\n"},
        {"a span that overflows",
         {"x", "--window", "-1e308,1e308,-1,1", "--output", "g.bmp"},
         1,
         "tavcalc: Out of range(overflow or underflow)\n"},
        {"no equation", {"--output", "g.bmp"}, 2, "tavcalc: --plot needs an equation"},
        {"four equations",
         {"x", "x", "x", "x", "--output", "g.bmp"},
         2,
         "tavcalc: --plot takes at most 3 equations"},
        {"no output", {"x"}, 2, "tavcalc: --plot needs --output FILE"},
        {"another kind of file",
         {"x", "--output", "g.jpg"},
         2,
         "tavcalc: --output FILE must end in .bmp or .png"},
        {"a window of three numbers",
         {"x", "--window", "1,2,3", "--output", "g.bmp"},
         2,
         "tavcalc: invalid window '1,2,3' (expected XMIN,XMAX,YMIN,YMAX)"},
        {"a scale for the bitmap",
         {"x", "--scale", "2", "--output", "g.bmp"},
         2,
         "tavcalc: --scale is for a .png file; the bitmap is always 234 x 176"},
        {"a scale too large",
         {"x", "--scale", "11", "--output", "g.png"},
         2,
         "tavcalc: invalid scale '11' (expected 1 to 10)"},
        {"an unknown angle",
         {"x", "--angle", "grad", "--output", "g.png"},
         2,
         "tavcalc: invalid angle 'grad' (expected deg or rad)"},
        {"an unknown option",
         {"x", "--colour", "--output", "g.png"},
         2,
         "tavcalc: unknown option '--colour' after --plot"},
    };
    for (const ErrorCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const Outcome o = Run(QStringList{"--plot"} + c.args);
        EXPECT_EQ(o.status, c.status);
        // Messages of status 2 have no line end of their own, because the usage hint starts with
        // one. Those of status 1 end their line themselves and get no hint.
        const std::string expected = std::string(c.message) + (c.status == 2 ? kUsage : "");
        EXPECT_EQ(o.err.toStdString(), expected);
        // The cases name their output g.something, so this pattern finds a file of either kind.
        // The directory is shared by the whole loop: a file left by one case makes the later ones
        // fail too.
        EXPECT_EQ(QDir(m_dir.path()).entryList({"g.*"}, QDir::Files), QStringList());
    }
}

TEST_F(PlotCommand, AFileThatCannotBeWrittenIsAFileError) {
    // A directory with the output's name can't be replaced by a file, and must still be there
    // afterwards.
    QDir(m_dir.path()).mkdir("taken.bmp");
    const Outcome o = Run({"--plot", "x", "--output", "taken.bmp"});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "tavcalc: File Error: taken.bmp: not a regular file\n");
    EXPECT_TRUE(QFileInfo(Path("taken.bmp")).isDir());
    // The message names the cause.
    const Outcome missing = Run({"--plot", "x", "--output", "missing/g.png"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "tavcalc: File Error: missing/g.png: No such file or directory\n");
}

// Only --plot loads Qt, in its plugin, and says nothing about a missing runtime folder.
TEST_F(PlotCommand, WritesWithoutARuntimeFolderAndWithoutAWord) {
    const Outcome o = Run({"--plot", "sin x", "--output", "g.png"}, false);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_FALSE(Content(Path("g.png")).isEmpty());
}

}  // namespace
