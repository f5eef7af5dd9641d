package servlets;

public class WindowServlet {
    // resource 193
}
